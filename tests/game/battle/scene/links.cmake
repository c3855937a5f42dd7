# The HUD tests draw the checkout's battle templates with the packed actors, effects and pictures.
set(QO_TEST_LINKS qo_game_home qo_content_packer)
