// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Startup.h"
#include "app/Unit2.h"
#include "qt/widgets/Translations.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Without a display Qt would abort with a long message; say plainly what to use instead.
bool HasDisplay()
{
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY") ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

// The program's icon in every size it is drawn in, from the resource compiled into the program.
QIcon ProgramIcon()
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

// BRASTEL_VERSION and BRASTEL_APP_ID come from the build (packaging/CMakeLists.txt).
int main(int argc, char* argv[])
{
    // Answered before anything needs a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("brastel " BRASTEL_VERSION);
        return EXIT_SUCCESS;
    }
    if (!HasDisplay()) {
        std::fputs("brastel: no display found (DISPLAY and WAYLAND_DISPLAY are unset); "
                   "without one, use the headless generator brastel-gen.\n",
                   stderr);
        return EXIT_FAILURE;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brastel"));
    QApplication::setApplicationVersion(QStringLiteral(BRASTEL_VERSION));
    // Lets desktops match the windows to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(BRASTEL_APP_ID));
    QApplication::setWindowIcon(ProgramIcon());
    // Dialogs, buttons and messages in Russian; brastel-gen stays English.
    brastel::InstallRussianTranslations();
    // The program ends with the main window, whatever generator windows are open.
    QApplication::setQuitOnLastWindowClosed(false);

    brastel::ProgramWindows windows = brastel::CreateProgramWindows();
    QObject::connect(windows.form2.get(), &brastel::TForm2::Closed, &application, &QCoreApplication::quit);
    return application.exec();
}
