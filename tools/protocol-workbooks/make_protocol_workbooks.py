#!/usr/bin/python3
"""Writes the protocol workbooks of the protocol view into a folder.

    /usr/bin/python3 make_protocol_workbooks.py <folder>

Every workbook holds two worksheets: 1 the messages of a successful test, 2 those of a
failed one, with the same number of rows (the view shows as many rows as the shorter sheet
has). Each row is one message: sequence, source, destination, protocol, content, detail.
Words beginning with "pelorine_" stand for the addresses and numbers of the last test and
are filled in when shown ("pelorine_..1" the start side, "..2" and the called number the
far side); in the detail text the two-character sequences backslash-r and
backslash-n stand for a line break. Needs python3-xlwt (Debian).
"""

import os
import sys

import xlwt

CRLF = "\\r\\n"


def detail(*lines):
    return CRLF.join(lines)


# Ping between two PCs: ARP resolution, then four ICMP echoes.
PING_OK = [
    ("pelorine_pc1", "广播", "ARP", "Who has pelorine_pc2? Tell pelorine_pc1",
     detail("Address Resolution Protocol (request)", "Opcode: request (1)",
            "Sender: 源 PC, Target MAC: 00:00:00:00:00:00",
            "源 PC 广播查询目的 PC 的 MAC 地址")),
    ("pelorine_pc2", "pelorine_pc1", "ARP", "pelorine_pc2 is at 00:1e:67:3a:5c:02",
     detail("Address Resolution Protocol (reply)", "Opcode: reply (2)",
            "Sender MAC: 00:1e:67:3a:5c:02", "目的 PC 应答自己的 MAC 地址, 源 PC 写入 ARP 缓存")),
]
for seq in range(1, 5):
    PING_OK.append(
        ("pelorine_pc1", "pelorine_pc2", "ICMP",
         "Echo (ping) request  id=0x0001, seq=%d/%d, ttl=64" % (seq, seq * 256),
         detail("Internet Control Message Protocol", "Type: 8 (Echo (ping) request)",
                "Code: 0", "Identifier: 0x0001, Sequence number: %d" % seq,
                "Data: 32 bytes", "源 PC 发出第 %d 个回显请求" % seq)))
    PING_OK.append(
        ("pelorine_pc2", "pelorine_pc1", "ICMP",
         "Echo (ping) reply    id=0x0001, seq=%d/%d, ttl=64" % (seq, seq * 256),
         detail("Internet Control Message Protocol", "Type: 0 (Echo (ping) reply)",
                "Code: 0", "Identifier: 0x0001, Sequence number: %d" % seq,
                "Response time: < 1 ms", "目的 PC 应答第 %d 个回显请求" % seq)))

PING_FAIL = []
for seq in range(1, 4):
    PING_FAIL.append(
        ("pelorine_pc1", "广播", "ARP", "Who has pelorine_pc2? Tell pelorine_pc1",
         detail("Address Resolution Protocol (request)", "Opcode: request (1)",
                "第 %d 次查询目的 PC 的 MAC 地址" % seq,
                "未收到应答: 请检查网线连接、VLAN 与 IP 地址配置")))
    PING_FAIL.append(
        ("pelorine_pc1", "广播", "ARP", "Who has pelorine_pc2? Tell pelorine_pc1 (重发)",
         detail("Address Resolution Protocol (request)", "Opcode: request (1)",
                "ARP 请求超时后重发", "仍未收到目的 PC 的应答")))
    PING_FAIL.append(
        ("pelorine_pc1", "pelorine_pc1", "ICMP",
         "Destination unreachable (Host unreachable)  seq=%d" % seq,
         detail("Internet Control Message Protocol", "Type: 3 (Destination unreachable)",
                "Code: 1 (Host unreachable)",
                "源 PC 无法解析目的地址, 第 %d 个回显请求未能发出" % seq)))
PING_FAIL.append(
    ("pelorine_pc1", "pelorine_pc2", "ICMP", "Echo (ping) request  id=0x0001, seq=4/1024, ttl=64 (no response found!)",
     detail("Internet Control Message Protocol", "Type: 8 (Echo (ping) request)",
            "Identifier: 0x0001, Sequence number: 4", "请求超时: 4 个数据包全部丢失 (100% 丢失)")))

# Dispatch call through the gatekeeper of the NGN: H.225.0 RAS, Q.931 call signalling, H.245.
TEL_OK = [
    ("pelorine_telIp1", "软交换", "H.225.0 RAS", "ARQ (AdmissionRequest) pelorine_telNo1 -> pelorine_telNo2",
     detail("RasMessage: admissionRequest (9)", "callType: pointToPoint", "callModel: gatekeeperRouted",
            "主叫调度台向网守申请呼叫许可")),
    ("软交换", "pelorine_telIp1", "H.225.0 RAS", "ACF (AdmissionConfirm)",
     detail("RasMessage: admissionConfirm (10)", "bandWidth: 1280", "destCallSignalAddress: 网守呼叫信令地址",
            "网守允许呼叫, 主叫转向网守建立呼叫信令")),
    ("pelorine_telIp1", "软交换", "H.225.0 Q.931", "Setup  CallingPartyNumber=pelorine_telNo1 CalledPartyNumber=pelorine_telNo2",
     detail("Q.931 Message type: SETUP (0x05)", "H.225 呼叫信令, 端口 1720", "Bearer capability: Speech",
            "Call reference: 0x0001",
            "主叫发起呼叫建立请求")),
    ("软交换", "pelorine_telIp1", "H.225.0 Q.931", "Call Proceeding",
     detail("Q.931 Message type: CALL PROCEEDING (0x02)", "Call reference: 0x0001 (to originator)",
            "网守已受理呼叫, 正在寻址被叫")),
    ("软交换", "pelorine_telIp2", "H.225.0 Q.931", "Setup  CalledPartyNumber=pelorine_telNo2",
     detail("Q.931 Message type: SETUP (0x05)", "Call reference: 0x0002",
            "网守向被叫调度台转发呼叫建立请求")),
    ("pelorine_telIp2", "软交换", "H.225.0 Q.931", "Alerting",
     detail("Q.931 Message type: ALERTING (0x01)", "Call reference: 0x0002 (to originator)",
            "被叫振铃")),
    ("软交换", "pelorine_telIp1", "H.225.0 Q.931", "Alerting",
     detail("Q.931 Message type: ALERTING (0x01)", "主叫听回铃音")),
    ("pelorine_telIp2", "软交换", "H.225.0 Q.931", "Connect",
     detail("Q.931 Message type: CONNECT (0x07)", "h245Address: 被叫 H.245 地址, 动态端口",
            "被叫摘机应答")),
    ("软交换", "pelorine_telIp1", "H.225.0 Q.931", "Connect",
     detail("Q.931 Message type: CONNECT (0x07)", "呼叫接通, 开始能力交换")),
    ("pelorine_telIp1", "pelorine_telIp2", "H.245", "TerminalCapabilitySet  G.711 A-law, G.729",
     detail("MultimediaSystemControlMessage: request", "terminalCapabilitySet: sequenceNumber 1",
            "audioCapability: g711Alaw64k, g729", "双方交换音频编解码能力")),
    ("pelorine_telIp2", "pelorine_telIp1", "H.245", "OpenLogicalChannel  G.711 A-law",
     detail("MultimediaSystemControlMessage: request", "openLogicalChannel: forwardLogicalChannelNumber 1",
            "dataType: audioData g711Alaw64k", "打开语音逻辑信道")),
    ("pelorine_telIp1", "pelorine_telIp2", "RTP", "PT=ITU-T G.711 PCMA, SSRC=0x5A1C03E2, Seq=1",
     detail("Real-Time Transport Protocol", "Payload type: ITU-T G.711 PCMA (8)", "Packetization: 20 ms",
            "语音媒体流已建立, 通话中")),
]
TEL_FAIL = [
    TEL_OK[0], TEL_OK[1], TEL_OK[2], TEL_OK[3], TEL_OK[4],
    ("软交换", "pelorine_telIp2", "H.225.0 Q.931", "Setup (重发, T303 超时)",
     detail("Q.931 Message type: SETUP (0x05)", "Timer T303 (4 s) expired", "被叫未响应, 网守第一次重发")),
    ("软交换", "pelorine_telIp2", "H.225.0 Q.931", "Setup (重发, T303 超时)",
     detail("Q.931 Message type: SETUP (0x05)", "Timer T303 (4 s) expired", "被叫未响应, 网守第二次重发")),
    ("软交换", "pelorine_telIp2", "H.225.0 RAS", "IRQ (InfoRequest)",
     detail("RasMessage: infoRequest (22)", "网守查询被叫调度台的注册状态")),
    ("软交换", "pelorine_telIp2", "H.225.0 RAS", "IRQ (InfoRequest) (重发)",
     detail("RasMessage: infoRequest (22)", "未收到 IRR: 被叫未注册或网络不通")),
    ("软交换", "pelorine_telIp1", "H.225.0 Q.931", "Release Complete  Cause=18 No user responding",
     detail("Q.931 Message type: RELEASE COMPLETE (0x5a)", "Cause: No user responding (18)",
            "呼叫失败: 请检查被叫号码、注册配置与链路")),
    ("pelorine_telIp1", "软交换", "H.225.0 RAS", "DRQ (DisengageRequest)",
     detail("RasMessage: disengageRequest (15)", "disengageReason: normalDrop", "主叫释放呼叫许可")),
    ("软交换", "pelorine_telIp1", "H.225.0 RAS", "DCF (DisengageConfirm)",
     detail("RasMessage: disengageConfirm (16)", "网守确认释放")),
]

# Mobile call of a cab radio over LTE: RRC, attach, call set-up, paging.
MOB_COMMON = [
    ("主叫终端", "pelorine_4gNodeB", "LTE RRC", "RRCConnectionRequest  establishmentCause=mo-Signalling",
     detail("UL-CCCH-Message: rrcConnectionRequest", "ue-Identity: randomValue",
            "终端在随机接入后请求建立 RRC 连接")),
    ("pelorine_4gNodeB", "主叫终端", "LTE RRC", "RRCConnectionSetup",
     detail("DL-CCCH-Message: rrcConnectionSetup", "srb-ToAddModList: SRB1", "基站为终端配置信令无线承载")),
    ("主叫终端", "pelorine_4gNodeB", "LTE RRC", "RRCConnectionSetupComplete, Attach Request",
     detail("UL-DCCH-Message: rrcConnectionSetupComplete", "dedicatedInfoNAS: Attach Request",
            "EPS attach type: EPS attach", "终端发起附着")),
    ("pelorine_4gNodeB", "pelorine_4gCoreNet", "S1AP/NAS-EPS", "InitialUEMessage, Attach Request",
     detail("S1AP procedureCode: id-initialUEMessage (12)", "NAS-PDU: Attach Request",
            "基站把附着请求转交核心网 MME")),
    ("pelorine_4gCoreNet", "主叫终端", "NAS-EPS", "Authentication Request",
     detail("NAS EPS Mobility Management: Authentication request (0x52)", "RAND, AUTN",
            "核心网鉴权终端")),
    ("主叫终端", "pelorine_4gCoreNet", "NAS-EPS", "Authentication Response",
     detail("NAS EPS Mobility Management: Authentication response (0x53)", "RES", "鉴权通过")),
    ("pelorine_4gCoreNet", "pelorine_4gNodeB", "S1AP/NAS-EPS", "InitialContextSetupRequest, Attach Accept",
     detail("S1AP procedureCode: id-InitialContextSetup (9)", "NAS-PDU: Attach Accept",
            "E-RAB: 默认承载 QCI 9", "核心网接受附着并建立默认承载")),
    ("主叫终端", "pelorine_4gCoreNet", "NAS-EPS", "Attach Complete",
     detail("NAS EPS Mobility Management: Attach complete (0x43)", "终端附着完成")),
    ("主叫终端", "pelorine_4gCoreNet", "SIP/SDP", "INVITE sip:pelorine_phoneNumber",
     detail("Session Initiation Protocol (INVITE)", "Request-Line: INVITE sip:被叫号码 SIP/2.0",
            "SDP: m=audio, AMR-WB", "终端发起语音呼叫")),
    ("pelorine_4gCoreNet", "pelorine_4gNodeB", "S1AP", "Paging  UE pelorine_phoneNumber",
     detail("S1AP procedureCode: id-Paging (10)", "cn-Domain: ps", "核心网寻呼被叫终端")),
    ("pelorine_4gNodeB", "被叫终端", "LTE RRC", "Paging",
     detail("PCCH-Message: paging", "pagingRecordList: s-TMSI", "基站在寻呼信道上寻呼被叫")),
]
MOB_OK = MOB_COMMON + [
    ("pelorine_4gCoreNet", "主叫终端", "SIP", "SIP/2.0 180 Ringing",
     detail("Session Initiation Protocol (180)", "Status-Line: SIP/2.0 180 Ringing", "被叫振铃")),
    ("pelorine_4gCoreNet", "主叫终端", "SIP/SDP", "SIP/2.0 200 OK",
     detail("Session Initiation Protocol (200)", "SDP: m=audio, AMR-WB", "被叫应答, 建立专用承载 QCI 1")),
    ("主叫终端", "pelorine_4gCoreNet", "SIP", "ACK sip:pelorine_phoneNumber",
     detail("Session Initiation Protocol (ACK)", "呼叫接通, 通话中")),
]
MOB_FAIL = MOB_COMMON + [
    ("pelorine_4gCoreNet", "pelorine_4gNodeB", "S1AP", "Paging  UE pelorine_phoneNumber (重发)",
     detail("S1AP procedureCode: id-Paging (10)", "T3413 超时后再次寻呼", "被叫终端无响应")),
    ("pelorine_4gCoreNet", "主叫终端", "SIP", "SIP/2.0 480 Temporarily Unavailable",
     detail("Session Initiation Protocol (480)", "Status-Line: SIP/2.0 480 Temporarily Unavailable",
            "被叫不可达: 请检查被叫号码与基站、核心网配置")),
    ("主叫终端", "pelorine_4gCoreNet", "SIP", "ACK sip:pelorine_phoneNumber",
     detail("Session Initiation Protocol (ACK)", "主叫确认呼叫失败")),
]

# SIP call through a proxy.
SIP_COMMON = [
    ("pelorine_telIp1", "软交换", "SIP/SDP", "INVITE sip:pelorine_telNo2  From: sip:pelorine_telNo1",
     detail("Session Initiation Protocol (INVITE)", "From: <sip:主叫号码>, To: <sip:被叫号码>",
            "SDP: m=audio 10000 RTP/AVP 8", "主叫发起呼叫")),
    ("软交换", "pelorine_telIp1", "SIP", "SIP/2.0 100 Trying",
     detail("Session Initiation Protocol (100)", "代理服务器已受理")),
    ("软交换", "pelorine_telIp2", "SIP/SDP", "INVITE sip:pelorine_telNo2",
     detail("Session Initiation Protocol (INVITE)", "Via: 代理服务器", "代理服务器转发呼叫")),
]
SIP_OK = SIP_COMMON + [
    ("pelorine_telIp2", "软交换", "SIP", "SIP/2.0 180 Ringing",
     detail("Session Initiation Protocol (180)", "被叫振铃")),
    ("pelorine_telIp2", "软交换", "SIP/SDP", "SIP/2.0 200 OK",
     detail("Session Initiation Protocol (200)", "SDP: m=audio 20000 RTP/AVP 8", "被叫应答")),
    ("pelorine_telIp1", "pelorine_telIp2", "SIP", "ACK sip:pelorine_telNo2",
     detail("Session Initiation Protocol (ACK)", "呼叫建立完成")),
    ("pelorine_telIp1", "pelorine_telIp2", "SIP", "BYE sip:pelorine_telNo2",
     detail("Session Initiation Protocol (BYE)", "主叫挂机")),
    ("pelorine_telIp2", "pelorine_telIp1", "SIP", "SIP/2.0 200 OK",
     detail("Session Initiation Protocol (200)", "CSeq: 2 BYE", "呼叫释放")),
]
SIP_FAIL = SIP_COMMON + [
    ("软交换", "pelorine_telIp2", "SIP/SDP", "INVITE sip:pelorine_telNo2 (重发)",
     detail("Session Initiation Protocol (INVITE)", "Timer A: 500 ms", "被叫未响应")),
    ("软交换", "pelorine_telIp2", "SIP/SDP", "INVITE sip:pelorine_telNo2 (重发)",
     detail("Session Initiation Protocol (INVITE)", "Timer A: 1 s", "被叫未响应")),
    ("软交换", "pelorine_telIp2", "SIP/SDP", "INVITE sip:pelorine_telNo2 (重发)",
     detail("Session Initiation Protocol (INVITE)", "Timer A: 2 s", "被叫未响应")),
    ("软交换", "pelorine_telIp1", "SIP", "SIP/2.0 408 Request Timeout",
     detail("Session Initiation Protocol (408)", "Timer B (32 s) expired", "呼叫失败: 被叫不可达")),
    ("pelorine_telIp1", "软交换", "SIP", "ACK sip:pelorine_telNo2",
     detail("Session Initiation Protocol (ACK)", "主叫确认呼叫失败")),
]

WORKBOOKS = [
    ("PcTcpIp.xls", ("Ping成功", PING_OK), ("Ping失败", PING_FAIL)),
    ("H323.xls", ("呼叫成功", TEL_OK), ("呼叫失败", TEL_FAIL)),
    ("Phone.xls", ("呼叫成功", MOB_OK), ("呼叫失败", MOB_FAIL)),
    ("SIP.xls", ("呼叫成功", SIP_OK), ("呼叫失败", SIP_FAIL)),
]


def write_sheet(book, name, messages):
    sheet = book.add_sheet(name)
    for row, message in enumerate(messages):
        sheet.write(row, 0, row + 1)
        for column, text in enumerate(message, start=1):
            sheet.write(row, column, text)
    for column, width in enumerate((6, 18, 18, 16, 60, 80)):
        sheet.col(column).width = width * 256


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    folder = argv[1]
    os.makedirs(folder, exist_ok=True)
    for file_name, first, second in WORKBOOKS:
        if len(first[1]) != len(second[1]):
            sys.stderr.write("%s: the two worksheets differ in length\n" % file_name)
            return 1
        book = xlwt.Workbook(encoding="utf-8")
        write_sheet(book, *first)
        write_sheet(book, *second)
        book.save(os.path.join(folder, file_name))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
