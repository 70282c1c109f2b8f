#include "app/LumarixApplication.h"
#include "app/ProgramEntry.h"

int main(int argc, char** argv)
{
    LumarixApplication application(argc, argv);
    return RunProgram();
}
