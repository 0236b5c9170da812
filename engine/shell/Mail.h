#pragma once

#include "engine/runtime/EventSource.h"

#include <string>
#include <vector>

namespace zyn {

class Mail;
class Window;

class MailEventSink {
public:
    virtual ~MailEventSink() = default;
    // sent is false when the player cancelled the message in the mail program.
    virtual void OnMailSent(Mail & mail, bool sent) = 0;
};

// One mail message, composed field by field and handed to the desktop's mail program, which
// shows it to the player for review. A framework singleton; the platform layer supplies the
// implementation. The message stays composed after sending: a new one starts with ClearAll.
class Mail : public EventSourceT<MailEventSink> {
public:
    static Mail & Instance();

    void SetFrom(const std::string & from) { m_From = from; }
    void SetTo(const std::string & to) { m_To = to; }
    void SetSubject(const std::string & subject) { m_Subject = subject; }
    std::string GetFrom() const { return m_From; }
    std::string GetTo() const { return m_To; }
    std::string GetSubject() const { return m_Subject; }

    // A plain text has its line breaks "<br/>", "<br />" and "<br></br>" turned into
    // newlines; an HTML text is kept as it is.
    void SetMessageText(const std::string & text, bool html);
    std::string GetMessageText() const { return m_MessageText; }
    bool IsHtmlMessageText() const { return m_HtmlText; }

    // Adding one by one keeps each path once; SetAttachments takes the list as it is.
    void AddAttachment(const std::string & path);
    void SetAttachments(const std::vector<std::string> & paths) { m_Attachments = paths; }
    void ClearAttachments() { m_Attachments.clear(); }
    std::vector<std::string> GetAttachments() const { return m_Attachments; }

    void AddCc(const std::string & address);
    void SetCcs(const std::vector<std::string> & addresses) { m_Ccs = addresses; }
    void CrearCcs() { m_Ccs.clear(); }
    std::vector<std::string> GetCcs() const { return m_Ccs; }

    // Empties every field; the HTML flag stays.
    void ClearAll();

    // Throws "Mail is not available." when no mail program can be reached; otherwise hands
    // the message over and returns when the player is done with it.
    void SendMail(Window & window);
    void FireMailSent(bool sent);

    virtual bool IsAvailable() = 0;

protected:
    Mail() = default;
    virtual ~Mail() = default;

    // Blocks until the mail program is done; reports through FireMailSent or an Exception.
    virtual void Send(Window & window) = 0;

private:
    std::string m_From;
    std::string m_To;
    std::string m_Subject;
    std::string m_MessageText;
    std::vector<std::string> m_Attachments;
    std::vector<std::string> m_Ccs;
    bool m_HtmlText = false;
};

} // namespace zyn
