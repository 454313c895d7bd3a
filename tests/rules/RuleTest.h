// Tests of the class library's rules over the recording backend: each test
// starts with a fresh application object and backend, and every widget the
// library made must be gone when the application is.
#pragma once

#include "tests/support/RecordingBackend.h"
#include "vcl/Vcl.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

class RuleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Recording::Reset();
        delete Application;
        new TApplication; // it makes itself the application
        Application->Initialize();
        Application->Title = "Rule test";
    }

    void TearDown() override {
        delete Application;
        Recording::Reset();
    }

    // A form made as the program makes its forms: the first is the main form.
    static TForm* MakeForm(const std::string& caption, int left = 100, int top = 80,
                           int width = 300, int height = 200) {
        TForm* form = nullptr;
        Application->CreateForm(form);
        form->SetCaption(caption);
        form->SetBounds(left, top, width, height);
        return form;
    }

    // A control of kind T on parent.
    template <class T>
    static T* Add(TWinControl* parent, int tabOrder = 0, int left = 8, int top = 8, int width = 80,
                  int height = 21) {
        T* control = new T(parent);
        control->SetParent(parent);
        control->SetBounds(left, top, width, height);
        control->SetTabOrder(tabOrder);
        return control;
    }

    static TRecordedForm& Window(const TForm* form) { return Recording::Of<TRecordedForm>(*form); }

    // Steps that waiting loops run, one a wait.
    static void Script(std::initializer_list<std::function<void()>> steps) {
        for (const auto& step : steps) {
            Recording::State().Script.push_back(step);
        }
    }
};
