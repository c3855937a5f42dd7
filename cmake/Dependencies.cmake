# Third-party libraries, all from Debian's packages (./run installs them).
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(ZLIB REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(pugixml REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(fmt REQUIRED)
find_package(GTest REQUIRED)
if(QO_BENCH)
  find_package(benchmark REQUIRED)
endif()
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# The speech synthesiser content-gen speaks the guide's voices with, and its Mandarin voice data.
pkg_check_modules(ESPEAK_NG IMPORTED_TARGET espeak-ng)
find_file(QO_ESPEAK_MANDARIN cmn_dict PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/espeak-ng-data
          /usr/share/espeak-ng-data ${ESPEAK_NG_PREFIX}/share/espeak-ng-data NO_DEFAULT_PATH)
if(NOT ESPEAK_NG_FOUND OR NOT QO_ESPEAK_MANDARIN)
  message(FATAL_ERROR "The speech synthesiser library or its Mandarin voice is missing: the build speaks the guide's "
                      "voices with it. Install the Debian packages libespeak-ng-dev and espeak-ng-data "
                      "(./run installs them).")
endif()

# Debian's SDL2 config files name their targets without the namespace on some versions.
foreach(lib SDL2_ttf SDL2_image SDL2_mixer)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-shared)
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-shared)
  endif()
endforeach()
if(NOT TARGET SDL2::SDL2 AND TARGET SDL2::SDL2-shared)
  add_library(SDL2::SDL2 ALIAS SDL2::SDL2-shared)
endif()
