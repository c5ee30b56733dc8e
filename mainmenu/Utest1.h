#pragma once
// The monitoring-conditions editor: 30 watch-list slots, one shown at a time.
#include "platform/application.h"

#include <cstdint>
#include <string>
#include <vector>

class TForm1 : public platform::Form {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    void FormCreate() override;
    void FormDestroy() override;
};

extern TForm1* Form1;
