# Every target of the project links molvane_warnings, so one place holds how strict the code is.
# The test build (MOLVANE_SANITIZE) makes them errors unless told otherwise.
option(MOLVANE_WERROR "Treat warnings as errors" ${MOLVANE_SANITIZE})
add_library(molvane_warnings INTERFACE)
target_compile_options(molvane_warnings INTERFACE
    -Wall -Wextra -Wshadow -Wold-style-cast -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-qual -Wcast-align $<$<BOOL:${MOLVANE_WERROR}>:-Werror>)
target_compile_definitions(molvane_warnings INTERFACE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
