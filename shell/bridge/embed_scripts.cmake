# Writes OUT: a C++ source with the page scripts as raw string literals.
file(READ ${CLIENT} client)
file(READ ${RELAY} relay)
foreach(text IN ITEMS "${client}" "${relay}")
  string(FIND "${text}" ")js\"" bad)
  if(NOT bad EQUAL -1)
    message(FATAL_ERROR "a page script contains ')js\"'")
  endif()
endforeach()
file(WRITE ${OUT} "// Generated from bridge/js; do not edit.
#include \"bridge/page_scripts.hpp\"

namespace tessarune::bridge {
namespace {
constexpr std::string_view kClient = R\"js(${client})js\";
constexpr std::string_view kRelay = R\"js(${relay})js\";
}  // namespace
std::string_view client_script() { return kClient; }
std::string_view relay_script() { return kRelay; }
}  // namespace tessarune::bridge
")
