/*
 * Points CUPS at a local listening socket whose connections no code here reads or answers, so a
 * request sent to it is left waiting.
 */
#include "support/SilentPrintServer.h"

#include <cups/cups.h>

SilentPrintServer::SilentPrintServer()
{
    // Connections the kernel completes wait in the backlog, never read.
    m_server.setMaxPendingConnections(1000);
    if (m_server.listen(QHostAddress::LocalHost)) {
        m_address = "127.0.0.1:" + QByteArray::number(m_server.serverPort());
        cupsSetServer(m_address.constData());
    }
}

SilentPrintServer::~SilentPrintServer()
{
    // Empty when listen() failed; the CUPS server was then never changed.
    if (!m_address.isEmpty())
        cupsSetServer(nullptr);
}

QString SilentPrintServer::address() const
{
    return QString::fromLatin1(m_address);
}
