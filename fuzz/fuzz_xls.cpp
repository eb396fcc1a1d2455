// libFuzzer target: the .xls reader (compound file, BIFF5 and BIFF8 records).
#include "FuzzWorkbook.h"
#include "viewer/XlsWorkbook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString error;
    ReadFuzzedWorkbook(CXlsWorkbook::Open(FuzzBytes(data, size), &error));
    return 0;
}
