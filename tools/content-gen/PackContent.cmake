# Runs pack build over the generated content, making the signing key first when there is none.
foreach(variable PACK CONTENT OUT KEY BASE_URL NUM)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "PackContent.cmake needs -D${variable}=...")
  endif()
endforeach()
if(NOT EXISTS "${KEY}")
  get_filename_component(key_dir "${KEY}" DIRECTORY)
  execute_process(COMMAND "${PACK}" keygen --out "${key_dir}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "pack keygen failed")
  endif()
endif()
execute_process(COMMAND "${PACK}" build --content "${CONTENT}" --out "${OUT}" --key "${KEY}" --base-url "${BASE_URL}"
                        --num "${NUM}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "pack build failed")
endif()
