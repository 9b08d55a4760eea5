// SPDX-License-Identifier: MIT
// Kelvarin: works out the volume of a piece of lumber in board feet.

#include "Unit1.h"
#include "platform/startup.h"
#include "platform/tapplication.h"

int main(int argc, char *argv[])
{
    const platform::Identity identity{
        KELVARIN_EXECUTABLE, KELVARIN_ORGANIZATION, KELVARIN_VERSION, KELVARIN_APP_ID,
        KELVARIN_SUMMARY,    KELVARIN_COPYRIGHT,    KELVARIN_LICENSE};
    return platform::runProgram(argc, argv, identity, [] {
        Application->Initialize();
        Application->SetTitle(QStringLiteral("Kelvarin"));
        Application->CreateForm(Form1);
        Application->Run();
    });
}
