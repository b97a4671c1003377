list(APPEND NKR_DATA_SOURCES
    app/AppPaths.cpp app/AppPaths.h
    app/Constants.cpp app/Constants.h
    app/DialogFolders.cpp app/DialogFolders.h
    app/ListSearch.cpp app/ListSearch.h
    app/Pcsx2Folder.cpp app/Pcsx2Folder.h
    app/Resolution.cpp app/Resolution.h
    app/Result.cpp app/Result.h
    app/SearchIndex.cpp app/SearchIndex.h
    app/SearchKey.cpp app/SearchKey.h
    app/Settings.cpp app/Settings.h
    app/WorkingFolders.cpp app/WorkingFolders.h
)
list(APPEND NKR_UI_SOURCES
    app/About.cpp app/About.h
    app/Actions.cpp app/Actions.h
    app/FirstUse.cpp app/FirstUse.h
    app/Help.cpp app/Help.h
    app/LongWork.cpp app/LongWork.h
    app/MessageText.cpp app/MessageText.h
    app/ModalRun.cpp app/ModalRun.h
    app/Options_UI.cpp app/Options_UI.h
    app/Prompt.cpp app/Prompt.h
    app/SearchField.cpp app/SearchField.h
    app/Startup.cpp app/Startup.h
    app/SummaryText.cpp app/SummaryText.h
    app/WindowFit.cpp app/WindowFit.h
)
