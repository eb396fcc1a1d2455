// libFuzzer target: the .xlsx reader (zip archive, relationships, shared strings, sheets).
#include "FuzzWorkbook.h"
#include "viewer/XlsxWorkbook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString error;
    ReadFuzzedWorkbook(CXlsxWorkbook::Open(FuzzBytes(data, size), &error));
    return 0;
}
