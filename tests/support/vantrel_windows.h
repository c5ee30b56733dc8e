#pragma once
// vantrel's three windows for the tests that link them (mainmenu).
#include "mainmenu/Ukankyo.h"
#include "mainmenu/Utest1.h"
#include "mainmenu/Utest3.h"
#include "platform/application.h"

#include <QPointer>

namespace testing_support {

// Creates the main menu, the conditions editor and the settings dialog as the
// program does, in Form3, Form1 and ksForm: the menu first, as it records the
// start folder the others read their files from. On destruction the
// application forgets its forms and those still there (app::run destroys
// them) are deleted, newest first.
class VantrelWindows {
public:
    VantrelWindows()
    {
        menu_ = Form3 = platform::app::createForm<TForm3>();
        editor_ = Form1 = platform::app::createForm<TForm1>();
        settings_ = ksForm = platform::app::createForm<TksForm>();
    }
    ~VantrelWindows()
    {
        platform::app::reset();
        delete settings_.data();
        delete editor_.data();
        delete menu_.data();
        ksForm = nullptr;
        Form1 = nullptr;
        Form3 = nullptr;
    }
    VantrelWindows(const VantrelWindows&) = delete;
    VantrelWindows& operator=(const VantrelWindows&) = delete;

private:
    QPointer<TForm3> menu_;
    QPointer<TForm1> editor_;
    QPointer<TksForm> settings_;
};

} // namespace testing_support
