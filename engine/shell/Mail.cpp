/*
 * Keeps the fields of the message being composed and hands it to the platform's Send.
 * AddAttachment and AddCc skip duplicates. SendMail refuses when no mail program is available. The
 * implementation reports the outcome to listeners through FireMailSent.
 */
#include "engine/shell/Mail.h"

#include "engine/runtime/Exception.h"
#include "engine/runtime/StringUtils.h"

#include <algorithm>

namespace zyn {
namespace {

void AddOnce(std::vector<std::string> & list, const std::string & entry)
{
    // Exact string comparison in a linear search, so "a.txt" and "A.txt" are both kept.
    if (std::find(list.begin(), list.end(), entry) == list.end()) {
        list.push_back(entry);
    }
}

} // namespace

void Mail::SetMessageText(const std::string & text, bool html)
{
    m_MessageText = text;
    m_HtmlText = html;
    if (html) {
        return;
    }
    // Each form is replaced everywhere it occurs: "a<br/>b<br />c" becomes "a\nb\nc".
    for (const char * lineBreak : {"<br/>", "<br />", "<br></br>"}) {
        ReplaceAll(m_MessageText, lineBreak, "\n");
    }
}

void Mail::AddAttachment(const std::string & path)
{
    AddOnce(m_Attachments, path);
}

void Mail::AddCc(const std::string & address)
{
    AddOnce(m_Ccs, address);
}

void Mail::ClearAll()
{
    m_From.clear();
    m_To.clear();
    m_Subject.clear();
    m_MessageText.clear();
    m_Attachments.clear();
    m_Ccs.clear();
}

void Mail::SendMail(Window & window)
{
    // Checked before Send, so an implementation's Send only runs when IsAvailable has answered
    // true.
    if (!IsAvailable()) {
        throw Exception("Mail is not available.");
    }
    Send(window);
}

void Mail::FireMailSent(bool sent)
{
    Signal(&MailEventSink::OnMailSent, *this, sent);
}

} // namespace zyn
