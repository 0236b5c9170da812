/*
 * Sends mail by running xdg-email with the message's subject, body, copies, attachments and
 * recipient as arguments, and turns the child's exit code into success or an Exception.
 * Mail::Instance obtains the MailXdg instance from a static FrameworkSingletonFactory.
 */
#include "engine/platform/MailXdg.h"

#include "engine/platform/ChildProcess.h"
#include "engine/runtime/Exception.h"

namespace zyn {
namespace impl {
namespace {

const char c_Program[] = "xdg-email";

// An empty value adds neither the option nor its value.
void AddOption(std::vector<std::string> & arguments, const char * option, const std::string & value)
{
    if (!value.empty()) {
        arguments.push_back(option);
        arguments.push_back(value);
    }
}

} // namespace

bool MailXdg::IsAvailable()
{
    return ChildProcess::IsOnPath(c_Program);
}

void MailXdg::Send(Window &)
{
    std::vector<std::string> arguments;
    AddOption(arguments, "--subject", GetSubject());
    AddOption(arguments, "--body", GetMessageText());
    for (const std::string & cc : GetCcs()) {
        AddOption(arguments, "--cc", cc);
    }
    for (const std::string & attachment : GetAttachments()) {
        AddOption(arguments, "--attach", attachment);
    }
    if (!GetTo().empty()) {
        arguments.push_back(GetTo());
    }
    const pid_t child = ChildProcess::Start(c_Program, arguments);
    if (child < 0) {
        throw Exception("Mail is not available.");
    }
    // xdg-email exits with 2 when a file such as an attachment is missing and 3 when a tool it
    // needs is missing; any other nonzero code is unexpected.
    switch (ChildProcess::Wait(child)) {
    case 0:
        FireMailSent(true);
        return;
    case 2:
        throw Exception("Attachment not found.");
    case 3:
        throw Exception("Mail is not available.");
    default:
        throw Exception("Unexpected return code of MAPISendMail() call.");
    }
}

} // namespace impl

Mail & Mail::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<impl::MailXdg, Mail>();
}

} // namespace zyn
