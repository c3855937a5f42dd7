# Generated content. content-gen draws and synthesises pictures, skeletons and sounds at build time into the build
# folder (they are never committed), merged with the hand-made packages of content/packages; the
# content-packages target packs the lot into signed packages where qo-devstack serves them by default.
if(TARGET content-gen AND TARGET pack)
  target_link_libraries(content-gen PRIVATE PkgConfig::ESPEAK_NG)
  set(QO_GENERATED_CONTENT "${PROJECT_BINARY_DIR}/content/packages")
  set(QO_GENERATED_STAMP "${PROJECT_BINARY_DIR}/content/generated.stamp")
  file(GLOB_RECURSE qo_handmade_content CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/content/packages/*")
  add_custom_command(
    OUTPUT "${QO_GENERATED_STAMP}"
    COMMAND content-gen --out "${QO_GENERATED_CONTENT}" --merge "${PROJECT_SOURCE_DIR}/content/packages"
    COMMAND "${CMAKE_COMMAND}" -E touch "${QO_GENERATED_STAMP}"
    DEPENDS content-gen ${qo_handmade_content}
    COMMENT "Generating content into ${QO_GENERATED_CONTENT}"
    VERBATIM)
  # The voices are a step of their own: speaking them waits for nothing but the generator and the texts.
  set(QO_VOICES_STAMP "${PROJECT_BINARY_DIR}/content/voices.stamp")
  set(qo_voice_tables "${PROJECT_SOURCE_DIR}/content/packages/Csv/tables")
  add_custom_command(
    OUTPUT "${QO_VOICES_STAMP}"
    COMMAND content-gen --out "${QO_GENERATED_CONTENT}" --voices "${qo_voice_tables}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${QO_VOICES_STAMP}"
    DEPENDS content-gen "${qo_voice_tables}/ST_Tutorial.csv" "${qo_voice_tables}/ST_GuideStory.csv"
            "${qo_voice_tables}/ST_StoryLine.csv"
            "${qo_voice_tables}/ST_Localization.csv"
    COMMENT "Speaking the voices into ${QO_GENERATED_CONTENT}"
    VERBATIM)
  add_custom_target(generated-content ALL DEPENDS "${QO_GENERATED_STAMP}" "${QO_VOICES_STAMP}")

  set(QO_PACKAGE_KEY "${PROJECT_SOURCE_DIR}/.keys/signing.key" CACHE FILEPATH  # the key ./run makes
      "Private key that signs the built packages (made by pack keygen when missing; keep out of git)")
  set(QO_PACKAGE_BASE_URL "http://127.0.0.1:8081/" CACHE STRING "Prefix of every package url in the descriptors")
  set(QO_PACKAGE_NUM "0" CACHE STRING "The gateway's scrambling key number the packages are made with")
  add_custom_target(
    content-packages
    COMMAND "${CMAKE_COMMAND}" "-DPACK=$<TARGET_FILE:pack>" "-DCONTENT=${QO_GENERATED_CONTENT}"
            "-DOUT=${PROJECT_BINARY_DIR}/packages" "-DKEY=${QO_PACKAGE_KEY}" "-DBASE_URL=${QO_PACKAGE_BASE_URL}"
            "-DNUM=${QO_PACKAGE_NUM}" -P "${CMAKE_CURRENT_LIST_DIR}/PackContent.cmake"
    DEPENDS generated-content pack
    COMMENT "Packing content into ${PROJECT_BINARY_DIR}/packages"
    VERBATIM)
endif()
