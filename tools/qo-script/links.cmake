# The script runner needs the interpreter only. Linking every module, and ICU's shared library, would make the
# dynamic loader map and relocate them at each start; the character tables the lexer reads link in statically.
get_filename_component(qo_icu_dir "${ICU_UC_LIBRARY}" DIRECTORY)
set(QO_TOOL_LINKS qo_script -static-libstdc++ -static-libgcc)
if(EXISTS "${qo_icu_dir}/libicuuc.a")
  list(APPEND QO_TOOL_LINKS "${qo_icu_dir}/libicuuc.a" "${qo_icu_dir}/libicudata.a" ${CMAKE_DL_LIBS})
endif()
