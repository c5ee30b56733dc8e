#pragma once
// The environment settings dialog: the ten lines of kankyof.dat, and the
// price-file parameters of the company-name lookup.
#include "platform/application.h"

#include <cstdint>
#include <string>

class QLineEdit;
class QRadioButton;
class QPushButton;
class QTabWidget;
class QLabel;
class QGroupBox;
namespace platform { class UpDown; }

class TksForm : public platform::Form {
    Q_OBJECT
public:
    explicit TksForm(QWidget* parent = nullptr);
    void FormCreate() override;

    // The lookup parameters (read by the conditions editor).
    std::string FieldSep;
    std::string FilePrefix;
    std::string FileExt;
    std::string FilePrefix2;
    std::uint8_t NameColumn = 0;
    std::uint8_t CodeColumn = 0;

    QRadioButton* kabboard_RBtn;
    QRadioButton* kabukatu_RBtn;
    QLineEdit* datadir_Edit;
    // ... the other controls of the five pages.
};

extern TksForm* ksForm;
