// korvanda-import: see datatools/commands.h and man/korvanda-import.1.
#include "app/tool_main.h"

int main(int argc, char** argv) { return korvanda::app::RunTool(argc, argv, korvanda::datatools::ImportCommand); }
