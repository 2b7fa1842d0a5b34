#pragma once
// The fields the vendor's server keeps as numbers, request by request: a test that types into
// a window can tell which of what it typed reached a number of the server.
#include "fake_server/fake_server.h"

#include <string>
#include <vector>

struct NumberField {
    std::string name;   // the field, with the part of a composed value ("personcount <totalcount>")
    std::string value;  // as the request carried it
};

// The numbers a request carried; none for a request whose fields are all texts.
std::vector<NumberField> NumberFieldsOf(const FakeRequest& request);
