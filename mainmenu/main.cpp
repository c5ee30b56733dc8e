// vantrel: the main menu, the conditions editor and the settings dialog.
#include "mainmenu/Ukankyo.h"
#include "mainmenu/Utest1.h"
#include "mainmenu/Utest3.h"

int main(int argc, char** argv)
{
    platform::app::initialize(argc, argv, "vantrel");
    // The menu first: it becomes the main window and records the start
    // folder before the others read their settings files from it.
    Form3 = platform::app::createForm<TForm3>();
    Form1 = platform::app::createForm<TForm1>();
    ksForm = platform::app::createForm<TksForm>();
    return platform::app::run();
}
