#include "platform/OsMain.h"

int main(int argc, char** argv)
{
    return winMain(argc, argv);
}
