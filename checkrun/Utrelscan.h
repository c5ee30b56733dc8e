#pragma once
// The check-run window. The whole check runs in FormCreate; the timer then
// ends the program unless the investor stops the countdown.
#include "platform/application.h"

#include <cstdint>
#include <string>

class QPushButton;
class QTimer;
namespace platform {
class Memo;
}

class TchkForm : public platform::Form {
    Q_OBJECT
public:
    explicit TchkForm(QWidget* parent = nullptr);

    void FormCreate() override;
    void FormDestroy() override;
    void Timer1Timer();
    void util_BtnClick();

    // The memo shows a long line by its start; the run log keeps it whole.
    void AddMessage(std::string text);

    // Steps of the run. Those that can end it answer false when it is to stop
    // (the run log then holds why); the searches answer what they found: a
    // date (0 for none), a file name or a price row (empty for none).
    void InitOneDay();
    void StepDateBack();
    bool LoadEnvSettings();
    void LoadWatchEntries();
    std::int32_t FindNewestFileDate(const std::string& folder, const std::string& prefix, const std::string& ext);
    std::string FindNewestPriceFile(const std::string& prefix, const std::string& ext);
    bool CollectTodayRows();
    std::string FindPriceRow(const std::string& file1, const std::string& file2, const std::string& code,
                             const std::string& separator, std::uint8_t codeColumn);
    // Writes the day record whole beside its name; PlaceDayFile() puts it in
    // place (the run does so once the check result is written).
    bool WriteDayFile();
    void PlaceDayFile();
    bool WriteCheckFile();
    void DeleteOldFiles();
    void OpenInEditor(const std::string& fileName, const std::string& editorMode);

    platform::Memo* hyoji_Memo;
    QPushButton* util_Btn;
    QTimer* Timer1;

protected:
    void closeEvent(QCloseEvent* event) override;
};
