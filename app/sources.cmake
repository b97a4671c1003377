list(APPEND NKR_CORE_SOURCES
    app/AppPaths.cpp app/AppPaths.h
    app/Constants.cpp app/Constants.h
    app/FirstUse.cpp app/FirstUse.h
    app/Prompt.cpp app/Prompt.h
    app/Resolution.cpp app/Resolution.h
    app/Settings.cpp app/Settings.h
    app/Startup.cpp app/Startup.h
    app/WorkingFolders.cpp app/WorkingFolders.h
)
