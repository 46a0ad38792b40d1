// The notice sheet of every report workbook: the terms under which the workbook may be used, in
// English (rows 1 to 12) and in Chinese (rows 14 to 25). The contact details are kept in the
// project's README, to which the brackets point.
#include "reports/frame.hpp"

namespace kinvera::reports {
namespace {

constexpr double kSize = 11.5;
constexpr xl::FontSpec kHeading{"PingFangSC-Medium", kSize, true};
constexpr xl::FontSpec kText{"Segoe UI", kSize, false};
constexpr xl::FontSpec kBullet{"PingFang-SC-Regular", kSize, false};
constexpr xl::FontSpec kChineseHeading{"宋体", kSize, true};
constexpr xl::FontSpec kRedText{"宋体", kSize, false, "FF0000"};

struct NoticeLine {
  const char* cell;
  const char* text;
  const xl::FontSpec* font;  // nullptr: the workbook's default font
};

constexpr NoticeLine kNotice[] = {
    {"A1", "Copyright Notice", &kHeading},
    {"A2",
     "This workbook was produced by Kinvera, a thermogravimetry kinetics tool running in the "
     "host application Corvane. The test data and the results computed from them belong to the "
     "person who ran the analysis; the layout of the workbook and this notice belong to the "
     "Kinvera maintainers.",
     &kText},
    {"A3", "Usage Restrictions", &kHeading},
    {"A4",
     "· You may use this file for personal study. Commercial use needs the prior consent of the "
     "Kinvera maintainers.",
     &kBullet},
    {"A5", "· Do not use this file or its content for any illegal or unethical activity.",
     &kBullet},
    {"A6", "· Do not remove or change the statements of rights and ownership in this file.",
     &kBullet},
    {"A7",
     "· In academic work, state whether content is quoted in full from this file, and attribute "
     "it to Corvane.",
     &kBullet},
    {"A8", "Rights Reserved", &kHeading},
    {"A9",
     "All rights not expressly granted in this notice are reserved by the Kinvera maintainers.",
     &kText},
    {"A10", "Disclaimer", &kHeading},
    {"A11",
     "The values in this file are computed from the test data as supplied and are provided as "
     "they are, without warranty of any kind. Check them before you rely on them or publish "
     "them; the maintainers accept no liability for any loss arising from their use.",
     &kText},
    {"A12",
     "For questions about this file and its commercial use, please contact the Kinvera "
     "maintainers: e-mail [see the project's README], telephone [see the project's README].",
     &kText},
    {"A14", "版权声明", &kChineseHeading},
    {"A15",
     "本工作簿由热重动力学工具 Kinvera 生成，该工具运行于宿主应用程序 Corvane "
     "中。测试数据及由其计算出的结果属于进行分析的人员；工作簿的版式和本声明属于 Kinvera "
     "维护者。",
     &kRedText},
    {"A16", "使用限制", &kChineseHeading},
    {"A17", "· 您可以将本文件用于个人学习。商业用途须事先征得 Kinvera 维护者的同意。", nullptr},
    {"A18", "· 不得将本文件或其内容用于任何违法或不道德的活动。", nullptr},
    {"A19", "· 不得删除或更改本文件中关于权利和所有权的声明。", nullptr},
    {"A20", "· 在学术工作中，请说明内容是否完整引用自本文件，并注明其出自 Corvane。", nullptr},
    {"A21", "保留权利", &kChineseHeading},
    {"A22", "本声明未明确授予的一切权利均由 Kinvera 维护者保留。", nullptr},
    {"A23", "免责声明", &kChineseHeading},
    {"A24",
     "本文件中的数值根据所提供的测试数据计算得出，按原样提供，不附带任何形式的保证。"
     "在依赖或发表这些数值之前，请自行核对；维护者对因使用这些数值而造成的任何损失不承担责任。",
     nullptr},
    {"A25",
     "如对本文件及其商业用途有任何疑问，请联系 Kinvera 维护者：电子邮件 [见项目的 README]，"
     "电话 [见项目的 README]。",
     nullptr},
};

}  // namespace

void write_notice(const xl::Sheet& sheet) {
  for (const NoticeLine& line : kNotice) {
    sheet.set(line.cell, line.text);
    if (line.font) sheet.set_font(line.cell, *line.font);
  }
}

}  // namespace kinvera::reports
