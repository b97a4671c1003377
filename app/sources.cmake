list(APPEND NKR_CORE_SOURCES
    app/About.cpp app/About.h
    app/AppPaths.cpp app/AppPaths.h
    app/Constants.cpp app/Constants.h
    app/FirstUse.cpp app/FirstUse.h
    app/Options_UI.cpp app/Options_UI.h
    app/Prompt.cpp app/Prompt.h
    app/Resolution.cpp app/Resolution.h
    app/Settings.cpp app/Settings.h
    app/Startup.cpp app/Startup.h
    app/WorkingFolders.cpp app/WorkingFolders.h
)
