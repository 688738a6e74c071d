# Writes OUT: a C++ source with the facilities' page scripts as raw string literals.
set(out "// Generated from bridge/facilities/js; do not edit.
#include \"bridge/facilities/page_scripts.hpp\"

namespace tessarune::bridge {
")
foreach(pair IN ITEMS "shell_link_script=${SHELL_LINK}" "opener_link_script=${OPENER_LINK}"
                      "notification_script=${NOTIFICATION}")
  string(REPLACE "=" ";" parts "${pair}")
  list(GET parts 0 fn)
  list(GET parts 1 file)
  file(READ ${file} text)
  string(FIND "${text}" ")js\"" bad)
  if(NOT bad EQUAL -1)
    message(FATAL_ERROR "${file} contains ')js\"'")
  endif()
  string(APPEND out "std::string_view ${fn}() {\n  static constexpr std::string_view text = R\"js(${text})js\";\n  return text;\n}\n")
endforeach()
string(APPEND out "}  // namespace tessarune::bridge\n")
file(WRITE ${OUT} "${out}")
