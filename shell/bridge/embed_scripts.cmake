# Writes OUT: a C++ source that includes HEADER and defines, for each file of SCRIPTS,
# `std::string_view <file name>_script()` returning the file's text as a raw string literal.
set(out "// Generated from the bridge's page scripts; do not edit.
#include \"${HEADER}\"

namespace tessarune::bridge {
")
foreach(file IN LISTS SCRIPTS)
  file(READ ${file} text)
  string(FIND "${text}" ")js\"" bad)
  if(NOT bad EQUAL -1)
    message(FATAL_ERROR "${file} contains ')js\"'")
  endif()
  get_filename_component(name ${file} NAME_WE)
  string(APPEND out "std::string_view ${name}_script() {\n  static constexpr std::string_view text = R\"js(${text})js\";\n  return text;\n}\n")
endforeach()
string(APPEND out "}  // namespace tessarune::bridge\n")
file(WRITE ${OUT} "${out}")
