/*
 * Prepares the chart heap and batch environment before the application object exists, then returns
 * RunProgram's result.
 */
#include "app/BatchCheck.h"
#include "app/LumarixApplication.h"
#include "app/ProgramEntry.h"
#include "platform/chart/ChartHeap.h"

int main(int argc, char** argv)
{
    platform::keepFreedChartColumnsInHeap();
    PrepareBatchEnvironment(argc, argv);
    LumarixApplication application(argc, argv);
    return RunProgram();
}
