#include "app/BatchCheck.h"
#include "app/LumarixApplication.h"
#include "app/ProgramEntry.h"

int main(int argc, char** argv)
{
    PrepareBatchEnvironment(argc, argv);
    LumarixApplication application(argc, argv);
    return RunProgram();
}
