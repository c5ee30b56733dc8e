// Opening and deleting result files.
#include "checkrun/Utrelscan.h"

#include "checkrun/checkrules.h"
#include "checkrun/dayrecord.h"
#include "checkrun/resultfiles.h"
#include "checkrun/state.h"
#include "platform/runtime.h"
#include "shared/shellopen.h"

#include <optional>

using namespace Utrelscan;

void TchkForm::OpenInEditor(const std::string& fileName, const std::string& editorMode)
{
    // Opens nothing when checkrun::EditorRequest yields no request; otherwise the request's file,
    // parameters, folder and show mode go to the shell.
    if (const std::optional<platform::ShellRequest> r =
            checkrun::EditorRequest(fileName, editorMode, EditorPath, StartDir))
        shared::ShellOpenFile(r->file, r->parameters, r->folder, r->showMode, r->target);
}

// Handles the day records first, then the check results, deleting each one found on the 15
// calendar days before the processed date.
void TchkForm::DeleteOldFiles()
{
    const std::string processed = WorkDate;
    using NameFor = std::string (*)(const std::string&);
    for (NameFor nameFor : {&checkrun::DayFileNameFor, &checkrun::CheckFileNameFor}) {
        // StepDateBack moves the shared WorkDate, so each kind starts again from the processed
        // date.
        WorkDate = processed;
        // Only when the processed date's own file is there.
        if (platform::fileExists(nameFor(WorkDate))) {
            for (int i = 0; i < 15; ++i) {
                StepDateBack();
                const std::string name = nameFor(WorkDate);
                if (platform::fileExists(name))
                    platform::deleteFile(name);
            }
        }
    }
    // Restored so later steps name files after the processed date.
    WorkDate = processed;
}
