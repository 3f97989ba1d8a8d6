/*
 * Models a missing printer: opening works, but every line fails as not ready.
 */
#include "platform/printer.h"

#include "platform/failure.h"

namespace korvanda::platform {

void AbsentPrinter::Open() {}
void AbsentPrinter::WriteLine(std::string_view) { throw Failure(ErrorClass::PrinterNotReady); }

}  // namespace korvanda::platform
