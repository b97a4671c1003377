list(APPEND NKR_UI_SOURCES
    online/Feedback.cpp online/Feedback.h
    online/FtpUpload.cpp online/FtpUpload.h
    online/Updates.cpp online/Updates.h
)
