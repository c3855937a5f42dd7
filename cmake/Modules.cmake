# Folder-driven targets: a source folder is a library, a tests/ folder a test program, a tools/ folder a tool.

add_library(qo_warnings INTERFACE)
target_compile_options(qo_warnings INTERFACE -Wall -Wextra)
if(QO_WERROR)
  target_compile_options(qo_warnings INTERFACE -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 reports these falsely inside the standard library at -O2.
    target_compile_options(qo_warnings INTERFACE -Wno-error=maybe-uninitialized -Wno-error=restrict
                           -Wno-error=array-bounds -Wno-error=stringop-overflow)
  endif()
endif()

set_property(GLOBAL PROPERTY QO_MODULES "")
set(QO_SOURCE_DEFINES QO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QO_BINARY_DIR="${PROJECT_BINARY_DIR}")

function(qo_target_name out path)
  string(REPLACE "/" "_" name "${path}")
  set(${out} "qo_${name}" PARENT_SCOPE)
endfunction()

# qo_module(path DEPS targets... LIBS libraries...): the library of src/<path>/*.cpp.
function(qo_module path)
  cmake_parse_arguments(M "" "" "DEPS;LIBS" ${ARGN})
  qo_target_name(name "${path}")
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${path}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${M_DEPS} ${M_LIBS} PRIVATE qo_warnings)
    target_compile_definitions(${name} PRIVATE ${QO_SOURCE_DEFINES})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${M_DEPS} ${M_LIBS})
  endif()
  set_property(GLOBAL APPEND PROPERTY QO_MODULES ${name})
endfunction()

function(qo_all_modules out)
  get_property(modules GLOBAL PROPERTY QO_MODULES)
  set(${out} ${modules} PARENT_SCOPE)
endfunction()

# The module whose folder name is the longest prefix of a file stem ("net_filter" -> qo_net).
function(qo_module_for_stem out stem)
  qo_all_modules(modules)
  set(best "")
  set(best_length 0)
  foreach(module ${modules})
    string(REGEX REPLACE "^qo_" "" short "${module}")
    string(LENGTH "${short}" length)
    string(FIND "${stem}_" "${short}_" position)
    if(position EQUAL 0 AND length GREATER best_length)
      set(best ${module})
      set(best_length ${length})
    endif()
  endforeach()
  if(NOT best)
    set(best ${modules})
  endif()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

function(qo_executable name)
  cmake_parse_arguments(E "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${E_SOURCES})
  if(NOT E_LINKS)
    qo_all_modules(E_LINKS)
  endif()
  target_link_libraries(${name} PRIVATE ${E_LINKS} qo_warnings)
  target_compile_definitions(${name} PRIVATE ${QO_SOURCE_DEFINES})
endfunction()

# What devstack/ may use: these folders and single headers of src/, and these libraries. Its include root holds
# links to them only, so an include of anything else (app, boot, ui, a feature folder) does not compile.
set(QO_STACK_FOLDERS core net game/rules game/battle engine/crypto)
set(QO_STACK_HEADERS engine/assets/ContentPacker.h engine/assets/ContentPackageKind.h engine/assets/FileIo.h)
set(QO_STACK_MODULES qo_core qo_net qo_game_rules qo_game_battle qo_engine_crypto qo_engine_assets)
set(QO_STACK_INCLUDE_ROOT "${PROJECT_BINARY_DIR}/stack-include")

function(qo_link_into_stack_root source relative)
  set(link "${QO_STACK_INCLUDE_ROOT}/${relative}")
  get_filename_component(parent "${link}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  file(CREATE_LINK "${source}" "${link}" SYMBOLIC)
endfunction()

function(qo_stack_include_root)
  file(REMOVE_RECURSE "${QO_STACK_INCLUDE_ROOT}")  # removes the links, never what they point to
  foreach(folder ${QO_STACK_FOLDERS} ${QO_STACK_HEADERS})
    qo_link_into_stack_root("${PROJECT_SOURCE_DIR}/src/${folder}" "${folder}")
  endforeach()
  qo_link_into_stack_root("${PROJECT_SOURCE_DIR}/devstack" devstack)
endfunction()

# devstack/ is a library (tests start the stack in-process) plus the qo-devstack program, both compiled against
# the stack's include root and linked to its modules only; tools/pack/ is the content packer, a library (tests
# pack content with it) plus the pack program; any other tools/<name>/ is a program.
function(qo_tool_folders)
  qo_all_modules(modules)
  file(GLOB stack_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/devstack/*.cpp")
  list(FILTER stack_sources EXCLUDE REGEX "/main\\.cpp$")
  if(stack_sources)
    qo_stack_include_root()
    set(stack_links "")
    foreach(module ${QO_STACK_MODULES})
      # Linked, but the module's include directories (all of src/) do not reach the stack.
      list(APPEND stack_links "$<LINK_ONLY:${module}>")
    endforeach()
    add_library(qo_devstack STATIC ${stack_sources})
    target_include_directories(qo_devstack PUBLIC "${QO_STACK_INCLUDE_ROOT}")
    target_link_libraries(qo_devstack PUBLIC ${stack_links} PkgConfig::HTTPLIB SQLite::SQLite3 OpenSSL::Crypto
                          pugixml::pugixml PRIVATE qo_warnings)
    target_compile_definitions(qo_devstack PRIVATE ${QO_SOURCE_DEFINES})
    set_property(GLOBAL APPEND PROPERTY QO_MODULES qo_devstack)
  endif()
  if(EXISTS "${PROJECT_SOURCE_DIR}/devstack/main.cpp")
    qo_executable(qo-devstack SOURCES devstack/main.cpp LINKS qo_devstack)
  endif()
  file(GLOB packer_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tools/pack/*.cpp")
  list(FILTER packer_sources EXCLUDE REGEX "/main\\.cpp$")
  if(packer_sources)
    add_library(qo_content_packer STATIC ${packer_sources})
    target_include_directories(qo_content_packer PUBLIC "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(qo_content_packer PUBLIC qo_engine_assets qo_engine_render qo_app qo_game_rules
                          PRIVATE qo_warnings)
    set_property(GLOBAL APPEND PROPERTY QO_MODULES qo_content_packer)
  endif()
  file(GLOB tool_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tools/*")
  foreach(dir ${tool_dirs})
    file(GLOB tool_sources CONFIGURE_DEPENDS "${dir}/*.cpp")
    if(dir STREQUAL "${PROJECT_SOURCE_DIR}/tools/pack")
      list(FILTER tool_sources INCLUDE REGEX "/main\\.cpp$")
    endif()
    if(IS_DIRECTORY "${dir}" AND tool_sources)
      get_filename_component(tool "${dir}" NAME)
      # A tool's links.cmake may name the modules it needs (set(QO_TOOL_LINKS ...)); otherwise it links them all.
      set(QO_TOOL_LINKS "")
      if(EXISTS "${dir}/links.cmake")
        include("${dir}/links.cmake")
      endif()
      if(NOT QO_TOOL_LINKS)
        qo_all_modules(QO_TOOL_LINKS)
      endif()
      qo_executable(${tool} SOURCES ${tool_sources} LINKS ${QO_TOOL_LINKS})
    endif()
  endforeach()
endfunction()

# A test that compiles probes with the compile command of a devstack source: the stack's own folders compile, and
# an include of any other folder of src/ (or of the content packer's program side) fails.
function(qo_stack_boundary_test)
  if(TARGET qo_devstack)
    add_test(NAME devstack.BuildRefusesIncludesOutsideTheStackBoundary
             COMMAND ${CMAKE_COMMAND} -DBINARY_DIR=${PROJECT_BINARY_DIR}
                     -P ${PROJECT_SOURCE_DIR}/cmake/CheckStackBoundary.cmake)
    set_tests_properties(devstack.BuildRefusesIncludesOutsideTheStackBoundary PROPERTIES LABELS devstack TIMEOUT 120)
  endif()
endfunction()

# Table generators that take "--tables DIR": each rerun over a copy of the committed tables must change nothing.
function(qo_generator_reproduction_tests)
  find_program(QO_PYTHON3 python3)
  if(NOT QO_PYTHON3)
    return()
  endif()
  foreach(generator make_general_tables)
    add_test(NAME content.GeneratorReproducesTables.${generator}
             COMMAND ${CMAKE_COMMAND} -DPYTHON=${QO_PYTHON3}
                     -DGENERATOR=${PROJECT_SOURCE_DIR}/tools/ui-atlas/${generator}.py
                     -DTABLES=${PROJECT_SOURCE_DIR}/content/packages/Csv/tables
                     -DWORK=${PROJECT_BINARY_DIR}/generator-reproduction/${generator}
                     -P ${PROJECT_SOURCE_DIR}/cmake/CheckGeneratorReproduces.cmake)
    set_tests_properties(content.GeneratorReproducesTables.${generator} PROPERTIES LABELS content TIMEOUT 120)
  endforeach()
endfunction()

# tests/<path>/*.cpp -> tests_<path>, linked with the module of the same folder and any extra targets the folder
# names in links.cmake (set(QO_TEST_LINKS ...)); shared fixtures it compiles in are named there too
# (set(QO_TEST_SOURCES ui/UiTestSupport.cpp), relative to tests/).
function(qo_test_folders)
  include(GoogleTest)
  file(GLOB_RECURSE test_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/*.cpp")
  set(dirs "")
  foreach(file ${test_files})
    get_filename_component(dir "${file}" DIRECTORY)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/tests" "${dir}")
    if(NOT rel MATCHES "^fixtures")
      list(APPEND dirs "${rel}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(rel ${dirs})
    string(REPLACE "/" "_" stem "${rel}")
    file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${rel}/*.cpp")
    set(QO_TEST_LINKS "")
    set(QO_TEST_SOURCES "")
    set(QO_TEST_LONG "")
    if(EXISTS "${PROJECT_SOURCE_DIR}/tests/${rel}/links.cmake")
      include("${PROJECT_SOURCE_DIR}/tests/${rel}/links.cmake")
    endif()
    set(links ${QO_TEST_LINKS})
    foreach(shared ${QO_TEST_SOURCES})
      list(APPEND sources "${PROJECT_SOURCE_DIR}/tests/${shared}")
    endforeach()
    if(TARGET qo_${stem})
      list(APPEND links qo_${stem})
    endif()
    string(REGEX REPLACE "/.*" "" label "${rel}")
    # A sanitized build runs several times slower, and the tests' own wall-clock bounds grow alike
    # (tests/WallClock.h): ctest's bound grows with them, or it would end a test its own bound still lets run.
    set(timeout 300)
    if(QO_SANITIZE)
      set(timeout 1200)
    endif()
    add_executable(tests_${stem} ${sources})
    target_include_directories(tests_${stem} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests"
                               "${PROJECT_SOURCE_DIR}")
    target_link_libraries(tests_${stem} PRIVATE ${links} GTest::gtest_main GTest::gmock qo_warnings)
    target_compile_definitions(tests_${stem} PRIVATE ${QO_SOURCE_DEFINES})
    if(QO_TEST_LONG)
      # Tests that run long on a normal build (QO_TEST_LONG, a gtest filter) get a bound that fits a sanitized
      # run, several times slower; their own wall-clock bounds scale alike (tests/WallClock.h).
      set(long_timeout 300)
      if(QO_SANITIZE)
        set(long_timeout 1300)
      endif()
      gtest_discover_tests(tests_${stem} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_FILTER "-${QO_TEST_LONG}"
                           WORKING_DIRECTORY "${PROJECT_BINARY_DIR}"
                           PROPERTIES LABELS "${label}" TIMEOUT ${timeout})
      gtest_discover_tests(tests_${stem} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_FILTER "${QO_TEST_LONG}"
                           WORKING_DIRECTORY "${PROJECT_BINARY_DIR}"
                           PROPERTIES LABELS "${label}" TIMEOUT ${long_timeout})
    else()
      gtest_discover_tests(tests_${stem} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                           WORKING_DIRECTORY "${PROJECT_BINARY_DIR}"
                           PROPERTIES LABELS "${label}" TIMEOUT ${timeout})
    endif()
  endforeach()
endfunction()
