// trelview: the display settings of the result files.
#include "displaysettings/Utrelview.h"

int main(int argc, char** argv)
{
    platform::app::initialize(argc, argv, "trelview");
    hjsForm = platform::app::createForm<ThjsForm>();
    return platform::app::run();
}
