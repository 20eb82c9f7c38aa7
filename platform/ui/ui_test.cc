#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/io_error.h"
#include "platform/ui/application.h"
#include "platform/ui/backends.h"
#include "testing/file_limit.h"
#include "testing/test_drive.h"

namespace sirvela::platform::ui {
namespace {

class TimerForm : public Form {
 public:
  TimerForm() {
    Timer1.SetInterval(2000);
    Timer1.SetEnabled(true);
    Timer1.OnTimer = [this] {
      log += "t1@" + std::to_string(Application::Instance().NowMs()) + " ";
      if (++ticks == 3) Timer1.Free();
    };
    Timer2.SetInterval(500);
    Timer2.OnTimer = [this] { log += "t2 "; };
  }
  Label Label1{this, "Label1"};
  Gauge Gauge1{this, "Gauge1"};
  Timer Timer1, Timer2;
  std::string log;
  int ticks = 0;
};

// The lines kept end to end read back as added, set, assigned and loaded,
// and save as each line ended by CR LF.
TEST(Lines, KeepEachLineWhateverChangesAroundIt) {
  testing::TempDrive drive;
  Lines lines;
  const unsigned v0 = lines.version();
  for (const char* line : {"uno", "", "tres tres", "4"}) lines.Add(line);
  EXPECT_GT(lines.version(), v0);
  EXPECT_EQ(lines.Count(), 4);
  EXPECT_EQ(lines.View(1), "");
  EXPECT_EQ(lines[2], "tres tres");
  EXPECT_THROW(lines.View(4), std::out_of_range);
  EXPECT_THROW(lines[-1], std::out_of_range);
  // A line set longer, shorter and empty moves the lines after it alone.
  lines.Set(0, "uno mas largo");
  lines.Set(2, "3");
  lines.Set(3, "");
  lines.Set(1, "dos");
  EXPECT_EQ(lines.items(),
            (std::vector<std::string>{"uno mas largo", "dos", "3", ""}));
  EXPECT_EQ(lines.Text(), "uno mas largo\r\ndos\r\n3\r\n\r\n");
  EXPECT_THROW(lines.Set(4, "x"), std::out_of_range);
  lines.SaveToFile("c:\\lines.txt");
  EXPECT_EQ(drive.Read("c:\\lines.txt"), lines.Text());
  drive.Write("c:\\in.txt", "a\r\n\nb\nc");
  lines.LoadFromFile("c:\\in.txt");
  EXPECT_EQ(lines.items(), (std::vector<std::string>{"a", "", "b", "c"}));
  lines.Assign({"x", "yy"});
  EXPECT_EQ(lines.Text(), "x\r\nyy\r\n");
  lines.Clear();
  EXPECT_EQ(lines.Count(), 0);
  EXPECT_EQ(lines.Text(), "");
}

// A run log of megabytes (its storage moved as it grows) saves whole across
// the writer's chunks, a copy stays apart from it, and a line set from a view
// of the lines themselves reads as that line was.
TEST(Lines, ALongLogSavesWholeAndTakesItsOwnLines) {
  testing::TempDrive drive;
  Lines lines;
  std::string expected;
  for (int i = 0; i < 40000; ++i) {
    // Lengths from 0 to 96, so that line ends fall all over the chunks.
    std::string line(static_cast<size_t>(i % 97),
                     static_cast<char>('a' + i % 26));
    line += std::to_string(i);
    lines.Add(line);
    expected += line + "\r\n";
  }
  lines.Add(std::string(70000, 'z'));  // longer than a chunk
  expected += std::string(70000, 'z') + "\r\n";
  lines.SaveToFile("c:\\log.txt");
  EXPECT_EQ(drive.Read("c:\\log.txt"), expected);
  // A log that cannot be written says why.
  try {
    testing::WithFileSizeLimit(1000, [&] { lines.SaveToFile("c:\\log.txt"); });
    ADD_FAILURE() << "no error";
  } catch (const IoError& e) {
    EXPECT_STREQ(e.what(),
                 "c:\\log.txt: error al escribir: "
                 "el archivo excede el tama\xF1"
                 "o m\xE1"
                 "ximo permitido");
  }

  const Lines copy = lines;
  lines.Set(0, lines.View(39999));  // longer, from further on
  lines.Set(39999, lines.View(1));  // shorter, from before
  lines.Set(2, lines.View(2));
  EXPECT_EQ(lines[0], copy[39999]);
  EXPECT_EQ(lines[39999], copy[1]);
  EXPECT_EQ(lines[2], copy[2]);
  EXPECT_EQ(lines[40000], copy[40000]);
  EXPECT_EQ(copy.Text(), expected);
}

TEST(Timers, RepeatWhileEnabledAndFreedNeverFire) {
  auto& app = Application::ResetForTest();
  auto* f = app.CreateForm<TimerForm>();
  app.AdvanceClock(1999);
  EXPECT_EQ(f->log, "");
  app.AdvanceClock(1);
  EXPECT_EQ(f->log, "t1@2000 ");
  app.AdvanceClock(10000);
  EXPECT_EQ(f->log, "t1@2000 t1@4000 t1@6000 ");
  f->Timer1.SetEnabled(true);  // freed: stays off
  app.AdvanceClock(10000);
  EXPECT_EQ(f->ticks, 3);
  f->Timer2.SetEnabled(true);
  app.AdvanceClock(1000);
  EXPECT_EQ(f->log, "t1@2000 t1@4000 t1@6000 t2 t2 ");
}

class ErrorForm : public Form {
 public:
  ErrorForm() {
    OnCreate = [this] {
      Timer1.SetInterval(100);
      Timer1.SetEnabled(true);
    };
    Timer1.OnTimer = [this] {
      step = 1;
      throw IoError(
          "c:\\x.cli: formato num\xE9"
          "rico no v\xE1"
          "lido");
      step = 2;  // skipped
    };
  }
  Timer Timer1;
  int step = 0;
};

TEST(EventLoop, ExceptionInHandlerShowsErrorBoxAndEndsHeadlessWithStatus1) {
  auto& app = Application::ResetForTest({"prog"});
  auto* f = app.CreateForm<ErrorForm>();
  ::testing::internal::CaptureStderr();
  int code = app.Run();
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_EQ(f->step, 1);
  // Standard error gets the line in UTF-8.
  EXPECT_EQ(err,
            "prog: error: c:\\x.cli: formato num\u00E9rico no v\u00E1lido\n");
}

TEST(EventLoop, HeadlessMessagesEscapeControlBytes) {
  struct Case {
    std::string text, want;
  } cases[] = {
      {"c:\\vnd\\a\rb.cli", "c:\\vnd\\a\\rb.cli"},
      {"x\ny\tz", "x\\ny\\tz"},
      {std::string("\x00\x1B\x7F\x85", 4), "\\x00\\x1B\\x7F\\x85"},
      {"Estaci\xA2"
       "n \xF1",
       "Estaci\xA2"
       "n \xF1"},  // Latin-1 stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(EscapeControlBytes(c.text), c.want);
  }
  auto& app = Application::ResetForTest({"/bin/prog"});
  ::testing::internal::CaptureStderr();
  app.ReportError("missing c:\\a\rb.li2");
  app.ShowMessage("box \x01");
  // The letters leave in UTF-8 as a window shows them, DOS letters included.
  app.ShowMessage(
      "Estaci\xA2"
      "n \xF1"
      "\x85");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "prog: error: missing c:\\a\\rb.li2\nbox \\x01\n"
            "Estaci\u00F3n \u00F1\\x85\n");
  // A reported error turns the run's status 0 into 1.
  try {
    app.Halt(0);
    FAIL() << "Halt did not end the program";
  } catch (const HaltRequested& h) {
    EXPECT_EQ(h.code, 1);
  }
}

class BoxForm : public Form {
 public:
  BoxForm() {
    OnCreate = [this] {
      Timer2.SetInterval(2000);
      Timer2.SetEnabled(true);
      Timer2.OnTimer = [] { Application::Instance().Halt(0); };
      Application::Instance().ShowMessage("Error 21: x");
      shown = true;
      Application::Instance().Halt(3);
    };
  }
  Timer Timer2;
  bool shown = false;
};

TEST(EventLoop, HeadlessMessageBoxReturnsAtOnceAndHaltEnds) {
  auto& app = Application::ResetForTest();
  app.Title = "T";
  ::testing::internal::CaptureStderr();
  try {
    app.CreateForm<BoxForm>();
    FAIL() << "Halt did not end the program";
  } catch (const HaltRequested& h) {
    EXPECT_EQ(h.code, 3);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "T: Error 21: x\n");
}

// A handler that runs out of memory: no library text reaches the user.
class OutOfMemoryForm : public Form {
 public:
  OutOfMemoryForm() {
    OnCreate = [] {
      std::string huge;
      huge.reserve(huge.max_size());  // std::length_error
    };
  }
};

class BadAllocForm : public Form {
 public:
  BadAllocForm() {
    OnCreate = [] { throw std::bad_alloc(); };
  }
};

TEST(EventLoop, AFailedAllocationIsReportedInSpanish) {
  for (bool length_error : {false, true}) {
    SCOPED_TRACE(length_error);
    auto& app = Application::ResetForTest({"/bin/prog"});
    ::testing::internal::CaptureStderr();
    try {
      if (length_error) {
        app.CreateForm<OutOfMemoryForm>();
      } else {
        app.CreateForm<BadAllocForm>();
      }
      FAIL() << "the error did not end the program";
    } catch (const HaltRequested& h) {
      EXPECT_EQ(h.code, 1);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "prog: error: no hay memoria suficiente\n");
  }
}

class EndForm : public Form {
 public:
  EndForm() {
    OnCreate = [this] {
      Timer1.SetInterval(2000);
      Timer1.SetEnabled(true);
    };
    Timer1.OnTimer = [this] {
      Timer1.Free();
      Application::Instance().Terminate();
    };
  }
  Timer Timer1;
};

TEST(EventLoop, RunEndsWhenTerminated) {
  auto& app = Application::ResetForTest();
  app.CreateForm<EndForm>();
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.NowMs(), 2000);
}

TEST(Controls, CodeSetsOfCheckAndRadioRunClickOnChange) {
  Application::ResetForTest();
  Form form;
  CheckBox cb(&form, "CB");
  RadioGroup rg(&form, "RG");
  rg.Items = {"a", "b"};
  int clicks = 0;
  cb.OnClick = [&] { ++clicks; };
  rg.OnClick = [&] { ++clicks; };
  cb.SetChecked(true);
  cb.SetChecked(true);
  rg.SetItemIndex(1);
  rg.SetItemIndex(5);  // out of range: no selection
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(rg.ItemIndex(), -1);
  ProgressBar pb(&form, "PB");
  pb.SetPosition(150);
  EXPECT_EQ(pb.Position(), 100);
  EXPECT_EQ(form.controls().size(), 3u);
}

}  // namespace
}  // namespace sirvela::platform::ui
