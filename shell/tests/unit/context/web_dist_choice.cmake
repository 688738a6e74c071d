# Configures the shell with each wrong choice of web client and expects the configuration to stop with
# its message: a program must never fall back to the test fixture by itself.
#   cmake -DSOURCE=<shell folder> -DWORK=<scratch folder> -DGENERATOR=<generator> -P web_dist_choice.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/no-page/assets)
file(WRITE ${WORK}/no-page/assets/a-12345678.js "one")
file(MAKE_DIRECTORY ${WORK}/web)
file(WRITE ${WORK}/web/index.html "<!doctype html>")

# name | options, comma-separated | what the message must say
set(cases
  "no web client|-DTESSARUNE_WEB_DIST=,-DTESSARUNE_WEB_FIXTURE=OFF|No web client to embed.*-DTESSARUNE_WEB_FIXTURE=ON"
  "folder without a page|-DTESSARUNE_WEB_DIST=${WORK}/no-page,-DTESSARUNE_WEB_FIXTURE=OFF|no-page\\) has no index.html"
  "web build and fixture|-DTESSARUNE_WEB_DIST=${WORK}/web,-DTESSARUNE_WEB_FIXTURE=ON|choose the web build or the fixture")

set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 options)
  list(GET parts 2 expected)
  string(REPLACE "," ";" options "${options}")
  string(MAKE_C_IDENTIFIER "${name}" dir)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -G ${GENERATOR} -S ${SOURCE} -B ${WORK}/${dir} ${options}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # CMake wraps long messages: compare with the line breaks and indentation taken out.
  string(REGEX REPLACE "[ \n]+" " " said "${err}")
  if(status EQUAL 0)
    string(APPEND failures "\n${name}: the configuration succeeded")
  elseif(NOT said MATCHES "${expected}")
    string(APPEND failures "\n${name}: no message matching '${expected}' in:\n${err}")
  else()
    message(STATUS "${name}: refused as expected")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
