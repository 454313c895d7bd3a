#include "vcl/Forms.h"

std::string ExceptionBoxText(const std::string& message) {
    // The last byte stands for the last character: a multi-byte UTF-8
    // character ends in a byte above '.', as its code is.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        return message + ".";
    }
    return message;
}
