#pragma once

#include <QByteArray>
#include <QString>

// The loopback servers of the online tests (servers/test_servers.py), started by the
// CTest fixture "online_servers":
//   "ftp"             the upload server with the built-in account, folders /cheats/ /mail/;
//                     sessions start in /login/, which has cheats/ and mail/ of its own
//   "ftp_nohelp"      the same, but refuses the HELP command
//   "ftp_closing"     the same folders; drops the session in the middle of an upload
//   "ftp_unconfirmed" the same folders; receives an upload, then drops the session
//                     instead of confirming it
//   "ftp_stalling"    the same folders; never reads an upload's data connection nor answers
//   "ftp_refusing"    an FTP server that refuses every login
//   "ftp_readonly"    the same account and folders; refuses to store any file
//   "http"            serves the files under www/, /status/<code> answers with that
//                     status, /endless/<any> streams a body without end,
//                     /redirect/<n>/<path> redirects n + 1 times and ends at /<path>,
//                     /redirect-to?url=<address> redirects there, /delay/<ms>/<path> is
//                     /<path> that many milliseconds later, /large/<bytes> announces that
//                     size and sends only the first KiB; used as a proxy it answers 502 and
//                     counts the request as "/__proxy"
//   "https"           the same over TLS, when the fixture could make a certificate
//   "silent"          accepts connections and never answers
//   "closed"          nothing listens there
class TestServers
{
public:
    // Reads the ports; false when the fixture did not start the servers.
    static bool load();
    static int port(const QString& name);

    // Points the uploads at the "ftp" (or another FTP) server.
    static void useFtp(const QString& name = "ftp");
    // Restores the deployment endpoints of uploads and update checks.
    static void reset();

    // Where the FTP server stores what it receives, e.g. ftpPath("/cheats/") + name.
    static QString ftpPath(const QString& relative);
    // http://127.0.0.1:<port of name> + path (https:// for the "https" server)
    static QString url(const QString& path, const QString& name = "http");
    // Makes this process trust the "https" server's certificate; false when that server
    // is not there.
    static bool trustHttps();
    // Makes the HTTP server answer GET path with bytes.
    static bool serve(const QString& path, const QByteArray& bytes);
    // How many GET requests the HTTP server has had for path.
    static int requestCount(const QString& path);
    // How many bytes the last ended /endless/ stream of path sent; -1 while none has ended.
    static qint64 streamedBytes(const QString& path);

private:
    // The body of a GET of the HTTP server's path; empty when it did not answer.
    static QByteArray get(const QString& path);
};
