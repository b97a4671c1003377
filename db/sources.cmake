list(APPEND NKR_DATA_SOURCES
    db/Cheat.h
    db/Database.cpp db/Database.h
    db/DatabaseMerge.cpp db/DatabaseMerge.h
    db/Game.h
    db/Statements.h
    db/LibraryReader.cpp db/LibraryReader.h
    db/ReadConnection.cpp db/ReadConnection.h
    db/RecordWriter.cpp db/RecordWriter.h
    db/WrittenFiles.cpp db/WrittenFiles.h
    db/RowSnapshot.cpp db/RowSnapshot.h
)
