#pragma once

#include <QByteArray>
#include <QString>
#include <QTcpServer>

// A print system that takes every connection and never answers, as a
// scheduler that hangs: a server on a free port of 127.0.0.1 that accepts
// and stays silent, and this thread's print system (cupsSetServer) pointed
// at it for the object's lifetime. Nothing reaches a real printer.
//
//     SilentPrintServer hung;
//     QVERIFY(hung.isListening());
//     ... the window asks the print system ...
//     QVERIFY(message.contains(hung.address()));
//
// At its end the print system is again the one the environment names.
class SilentPrintServer {
public:
    SilentPrintServer();
    ~SilentPrintServer();
    SilentPrintServer(const SilentPrintServer&) = delete;
    SilentPrintServer& operator=(const SilentPrintServer&) = delete;

    bool isListening() const { return m_server.isListening(); }
    // "127.0.0.1:<port>", as the program names the print system.
    QString address() const;

private:
    QTcpServer m_server;
    QByteArray m_address;
};
