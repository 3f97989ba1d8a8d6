// korvanda-export: see datatools/commands.h and man/korvanda-export.1.
#include "app/tool_main.h"

int main(int argc, char** argv) {
  return korvanda::app::RunTool(argc, argv, korvanda::datatools::ExportCommand, korvanda::app::ToolOutput::Data);
}
