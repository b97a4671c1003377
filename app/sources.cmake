# app/data/ belongs to nkrdata, app/ui/ to nkrui; app/main.cpp is the program's own.
list(APPEND NKR_DATA_SOURCES
    app/data/AppPaths.cpp app/data/AppPaths.h
    app/data/CommandLine.cpp app/data/CommandLine.h
    app/data/Constants.cpp app/data/Constants.h
    app/data/DialogFolders.cpp app/data/DialogFolders.h
    app/data/ListSearch.cpp app/data/ListSearch.h
    app/data/Pcsx2Folder.cpp app/data/Pcsx2Folder.h
    app/data/Resolution.cpp app/data/Resolution.h
    app/data/Result.cpp app/data/Result.h
    app/data/SearchIndex.cpp app/data/SearchIndex.h
    app/data/SearchKey.cpp app/data/SearchKey.h
    app/data/Settings.cpp app/data/Settings.h
    app/data/TextEncoding.cpp app/data/TextEncoding.h
    app/data/WorkingFolders.cpp app/data/WorkingFolders.h
)
list(APPEND NKR_UI_SOURCES
    app/ui/About.cpp app/ui/About.h
    app/ui/Actions.cpp app/ui/Actions.h
    app/ui/CheatsFolderRun.cpp app/ui/CheatsFolderRun.h
    app/ui/EmptyListHint.cpp app/ui/EmptyListHint.h
    app/ui/FirstUse.cpp app/ui/FirstUse.h
    app/ui/Help.cpp app/ui/Help.h
    app/ui/LongWork.cpp app/ui/LongWork.h
    app/ui/MessageText.cpp app/ui/MessageText.h
    app/ui/ModalRun.cpp app/ui/ModalRun.h
    app/ui/Options_UI.cpp app/ui/Options_UI.h
    app/ui/Prompt.cpp app/ui/Prompt.h
    app/ui/RowSelection.cpp app/ui/RowSelection.h
    app/ui/SearchField.cpp app/ui/SearchField.h
    app/ui/SearchableTableModel.h
    app/ui/SnapshotCommand.cpp app/ui/SnapshotCommand.h
    app/ui/Startup.cpp app/ui/Startup.h
    app/ui/SummaryText.cpp app/ui/SummaryText.h
    app/ui/WindowFit.cpp app/ui/WindowFit.h
)
