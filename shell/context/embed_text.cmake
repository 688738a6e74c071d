# Writes OUT, a C++ source defining tessarune::settings::<NAME> as the text of IN.
# Run at build time so the development certificate is compiled in, never read at start-up.
file(READ "${IN}" text)
string(FIND "${text}" ")tsr\"" bad)
if(NOT bad EQUAL -1)
  message(FATAL_ERROR "${IN} cannot be embedded as a raw string")
endif()
file(WRITE "${OUT}.tmp" "// Generated at build time from ${IN}; do not edit.\n#include \"tessarune_settings.hpp\"\n\nnamespace tessarune::settings {\nconst std::string_view ${NAME} = R\"tsr(${text})tsr\";\n}\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
