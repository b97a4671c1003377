#pragma once

#include <QString>

// The program's built-in constants. The version is fixed; the host names, the contact
// address, the social page and the FTP account are deployment values chosen at build
// time (see the README).
extern const QString APP_VERSION;
// The name under which the desktop knows the program: its desktop entry, icon and
// AppStream metadata are named after it.
extern const QString APP_ID;
extern const QString AUTHOR_NAME;
extern const QString CONTACT_MAIL;
extern const QString SOCIAL_URL;
extern const QString SOCIAL_HANDLE;
extern const QString WEBSITE_URL;
extern const QString AD_URL;
extern const QString VERSION_URL;
extern const QString DOWNLOAD_URL;
extern const QString FTP_HOST;
extern const QString FTP_USER;
extern const QString FTP_PASSWORD;
