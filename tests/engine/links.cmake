# The engine tests link the engine only; the client's headless run is checked as a program.
set(QO_TEST_LINKS qo_engine)
if(TARGET qo-client)
  add_test(NAME engine.ClientHeadless90Frames
           COMMAND bash -c "set -o pipefail; rm -rf \"$1\"; \"$0\" --headless --frames 90 --data \"$1\" 2>&1 | tee /dev/stderr | grep -q 'qo-client quit after 90 frames, status 0'"
                   $<TARGET_FILE:qo-client> ${PROJECT_BINARY_DIR}/client-headless-data)
  set_tests_properties(engine.ClientHeadless90Frames PROPERTIES LABELS engine TIMEOUT 60)
endif()
