#include "app/data/Constants.h"

#include "BuildConfig.h"

// All constants live in this one translation unit, so AD_URL can be composed from
// APP_VERSION during static initialisation in a well-defined order.
const QString APP_VERSION = QStringLiteral("21.03");
const QString APP_ID = QStringLiteral(NKR_APP_ID);
const QString AUTHOR_NAME = QStringLiteral("Kaliberon");
const QString CONTACT_MAIL = QStringLiteral(NKR_CONTACT_MAIL);
const QString SOCIAL_URL = QStringLiteral(NKR_SOCIAL_URL);
const QString SOCIAL_HANDLE = QStringLiteral(NKR_SOCIAL_HANDLE);
const QString WEBSITE_URL = QStringLiteral("http://" NKR_WEBSITE_HOST);
const QString AD_URL =
    QStringLiteral("http://" NKR_WEBSITE_HOST "/ad.php?source=nkr") + APP_VERSION;
const QString VERSION_URL = QStringLiteral("http://" NKR_WEBSITE_HOST "/version.txt");
const QString DOWNLOAD_URL = QStringLiteral("http://" NKR_WEBSITE_HOST "/downloads/nkr/");
const QString FTP_HOST = QStringLiteral(NKR_FTP_HOST);
const QString FTP_USER = QStringLiteral(NKR_FTP_USER);
const QString FTP_PASSWORD = QStringLiteral(NKR_FTP_PASSWORD);
