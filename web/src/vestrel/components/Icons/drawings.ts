// Every drawing of the kit, by its exported name.
import { qvAgent } from "./custom/agent";
import { qvAllSpaces } from "./custom/all-spaces";
import { qvArrowDown } from "./custom/arrow-down-narrow-wide";
import { qvArrowLeftSmall } from "./custom/arrow-left-small";
import { qvArrowRightLeft } from "./custom/arrow-right-left";
import { qvArrowUp } from "./custom/arrow-up-narrow-wide";
import { qvArrowUpDown } from "./custom/arrow-up-down";
import { qvArrowUpFromDot } from "./custom/arrow-up-from-dot";
import { qvBrackets } from "./custom/brackets";
import { qvBrush } from "./custom/brush";
import { qvChartPie } from "./custom/chart-pie";
import { qvChat } from "./custom/chat";
import { qvCheck } from "./custom/check";
import { qvChrevronDown } from "./custom/chevron-down";
import { qvChrevronLeft } from "./custom/chevron-left";
import { qvChrevronRight } from "./custom/chevron-right";
import { qvChrevronUp } from "./custom/chevron-up";
import { qvChrevronsUpDown } from "./custom/chevrons-up-down";
import { qvCircleCircle } from "./custom/circle-circle";
import { qvCirclePlus } from "./custom/circle-plus";
import { qvClipboardPlus } from "./custom/clipboard-plus";
import { qvClock } from "./custom/clock";
import { qvClose } from "./custom/close";
import { qvCopy } from "./custom/copy";
import { qvCopyPlus } from "./custom/copy-plus";
import { qvCopyUrl } from "./custom/copy-url";
import { qvCreditCard } from "./custom/credit-card";
import { qvDisplay } from "./custom/sliders-horizontal";
import { qvDownload } from "./custom/download";
import { qvEllipsis } from "./custom/ellipsis";
import { qvEmail } from "./custom/email";
import { qvExport } from "./custom/export";
import { qvEye } from "./custom/eye";
import { qvEyeOff } from "./custom/eye-off";
import { qvFilter } from "./custom/list-filter";
import { qvFlag } from "./custom/flag";
import { qvFolder } from "./custom/folder";
import { qvGripVertical } from "./custom/grip-vertical";
import { qvHeadset } from "./custom/headset";
import { qvHistory } from "./custom/history";
import { qvImage } from "./custom/image";
import { qvImprove } from "./custom/improve";
import { qvInsert } from "./custom/insert";
import { qvLayoutGrid } from "./custom/layout-grid";
import { qvLayoutList } from "./custom/align-justify";
import { qvLink } from "./custom/link";
import { qvList } from "./custom/list";
import { qvListCheck } from "./custom/list-check";
import { qvListX } from "./custom/list-x";
import { qvLock } from "./custom/lock";
import { qvLong } from "./custom/long";
import { qvMaximize } from "./custom/maximize";
import { qvMic } from "./custom/mic";
import { qvMicOff } from "./custom/mic-off";
import { qvPanelLeft } from "./custom/panel-left";
import { qvPaperclip } from "./custom/paperclip";
import { qvPause } from "./custom/pause";
import { qvPen } from "./custom/pen";
import { qvPencil } from "./custom/pencil";
import { qvPhone } from "./custom/phone";
import { qvPictureInPicture2 } from "./custom/picture-in-picture-2";
import { qvPlay } from "./custom/play";
import { qvPlus } from "./custom/plus";
import { qvPower } from "./custom/power";
import { qvRefresh } from "./custom/refresh";
import { qvRocket } from "./custom/rocket";
import { qvScreenShare } from "./custom/screen-share";
import { qvScreenShareFill } from "./custom/screen-share-fill";
import { qvSearch } from "./custom/search";
import { qvSend } from "./custom/send";
import { qvSettings } from "./custom/settings";
import { qvSettings2 } from "./custom/settings2";
import { qvShare } from "./custom/share";
import { qvShort } from "./custom/short";
import { qvSimplify } from "./custom/simplify";
import { qvSmartphone } from "./custom/smartphone";
import { qvSmile } from "./custom/smile";
import { qvSpell } from "./custom/spell";
import { qvSpinner } from "./custom/spinner";
import { qvStateIcon11 } from "./custom/state-star";
import { qvStateIcon7 } from "./custom/state-lightbulb";
import { qvStop } from "./custom/stop";
import { qvStory } from "./custom/story";
import { qvStoryWhite } from "./custom/story-white";
import { qvSubtask } from "./custom/subtask";
import { qvSummarize } from "./custom/summarize";
import { qvTag } from "./custom/tag";
import { qvTask } from "./custom/task";
import { qvThumbDown } from "./custom/thumb-down";
import { qvThumbUp } from "./custom/thumb-up";
import { qvTone } from "./custom/tone";
import { qvTrash } from "./custom/trash";
import { qvUpload } from "./custom/upload";
import { qvUploadStory } from "./custom/upload-story";
import { qvUser } from "./custom/user";
import { qvUserPlus } from "./custom/user-plus";
import { qvUsers } from "./custom/users";
import { qvVideo } from "./custom/video";
import { qvVideoOff } from "./custom/video-off";
import { qvWorkspace } from "./custom/workspace";
import { qvWorld } from "./custom/world";
import { qvBiAskAiMono } from "./bicolor/askai-mono";
import { qvBiBellMono } from "./bicolor/bell-mono";
import { qvBiCalendar } from "./bicolor/calendar";
import { qvBiCalendarMono } from "./bicolor/calendar-mono";
import { qvBiCard } from "./bicolor/card";
import { qvBiChat } from "./bicolor/chat";
import { qvBiChatMono } from "./bicolor/chat-mono";
import { qvBiDoc } from "./bicolor/doc";
import { qvBiDocMono } from "./bicolor/doc-mono";
import { qvBiFile } from "./bicolor/file";
import { qvBiFileMono } from "./bicolor/file-mono";
import { qvBiFolder } from "./bicolor/folder";
import { qvBiHomeMono } from "./bicolor/home-mono";
import { qvBiMeet } from "./bicolor/meet";
import { qvBiMeetMono } from "./bicolor/meet-mono";
import { qvBiRocket } from "./bicolor/rocket";
import { qvBiTask } from "./bicolor/task";
import { qvBiTaskMono } from "./bicolor/task-mono";
import { qvBiUsers } from "./bicolor/users";
import { qvMuApple } from "./multicolor/apple";
import { qvMuFigma } from "./multicolor/figma";
import { qvMuFileImage } from "./multicolor/file-image";
import { qvMuFilePdf } from "./multicolor/file-pdf";
import { qvMuFileSlide } from "./multicolor/file-slide";
import { qvMuFileStandard } from "./multicolor/file-standard";
import { qvMuFileUnknown } from "./multicolor/file-unknown";
import { qvMuFileVideo } from "./multicolor/file-video";
import { qvMuFileWord } from "./multicolor/file-word";
import { qvMuFileXls } from "./multicolor/file-xls";
import { qvMuGoogle } from "./multicolor/google";
import { qvMuGoogleCalendar } from "./multicolor/google-calendar";
import { qvMuGoogleDoc } from "./multicolor/google-doc";
import { qvMuGoogleExcel } from "./multicolor/google-excel";
import { qvMuGoogleSlide } from "./multicolor/google-slide";
import { qvMuLaptop } from "./multicolor/laptop";
import { qvMuLogo } from "./multicolor/logo";
import { qvMuLogoBrain } from "./multicolor/logo-brain";
import { qvMuLogoGrey } from "./multicolor/logo-grey";
import { qvMuLogoPersonal } from "./multicolor/logo-personal";
import { qvMuPlus } from "./multicolor/plus";
import { qvMuTask } from "./multicolor/task";
import type { IconDrawing } from "./drawing";

export {
  qvAgent,
  qvAllSpaces,
  qvArrowDown,
  qvArrowLeftSmall,
  qvArrowRightLeft,
  qvArrowUp,
  qvArrowUpDown,
  qvArrowUpFromDot,
  qvBrackets,
  qvBrush,
  qvChartPie,
  qvChat,
  qvCheck,
  qvChrevronDown,
  qvChrevronLeft,
  qvChrevronRight,
  qvChrevronUp,
  qvChrevronsUpDown,
  qvCircleCircle,
  qvCirclePlus,
  qvClipboardPlus,
  qvClock,
  qvClose,
  qvCopy,
  qvCopyPlus,
  qvCopyUrl,
  qvCreditCard,
  qvDisplay,
  qvDownload,
  qvEllipsis,
  qvEmail,
  qvExport,
  qvEye,
  qvEyeOff,
  qvFilter,
  qvFlag,
  qvFolder,
  qvGripVertical,
  qvHeadset,
  qvHistory,
  qvImage,
  qvImprove,
  qvInsert,
  qvLayoutGrid,
  qvLayoutList,
  qvLink,
  qvList,
  qvListCheck,
  qvListX,
  qvLock,
  qvLong,
  qvMaximize,
  qvMic,
  qvMicOff,
  qvPanelLeft,
  qvPaperclip,
  qvPause,
  qvPen,
  qvPencil,
  qvPhone,
  qvPictureInPicture2,
  qvPlay,
  qvPlus,
  qvPower,
  qvRefresh,
  qvRocket,
  qvScreenShare,
  qvScreenShareFill,
  qvSearch,
  qvSend,
  qvSettings,
  qvSettings2,
  qvShare,
  qvShort,
  qvSimplify,
  qvSmartphone,
  qvSmile,
  qvSpell,
  qvSpinner,
  qvStateIcon11,
  qvStateIcon7,
  qvStop,
  qvStory,
  qvStoryWhite,
  qvSubtask,
  qvSummarize,
  qvTag,
  qvTask,
  qvThumbDown,
  qvThumbUp,
  qvTone,
  qvTrash,
  qvUpload,
  qvUploadStory,
  qvUser,
  qvUserPlus,
  qvUsers,
  qvVideo,
  qvVideoOff,
  qvWorkspace,
  qvWorld,
  qvBiAskAiMono,
  qvBiBellMono,
  qvBiCalendar,
  qvBiCalendarMono,
  qvBiCard,
  qvBiChat,
  qvBiChatMono,
  qvBiDoc,
  qvBiDocMono,
  qvBiFile,
  qvBiFileMono,
  qvBiFolder,
  qvBiHomeMono,
  qvBiMeet,
  qvBiMeetMono,
  qvBiRocket,
  qvBiTask,
  qvBiTaskMono,
  qvBiUsers,
  qvMuApple,
  qvMuFigma,
  qvMuFileImage,
  qvMuFilePdf,
  qvMuFileSlide,
  qvMuFileStandard,
  qvMuFileUnknown,
  qvMuFileVideo,
  qvMuFileWord,
  qvMuFileXls,
  qvMuGoogle,
  qvMuGoogleCalendar,
  qvMuGoogleDoc,
  qvMuGoogleExcel,
  qvMuGoogleSlide,
  qvMuLaptop,
  qvMuLogo,
  qvMuLogoBrain,
  qvMuLogoGrey,
  qvMuLogoPersonal,
  qvMuPlus,
  qvMuTask,
};

export const vestrelIcons = {
  qvAgent,
  qvAllSpaces,
  qvArrowDown,
  qvArrowLeftSmall,
  qvArrowRightLeft,
  qvArrowUp,
  qvArrowUpDown,
  qvArrowUpFromDot,
  qvBrackets,
  qvBrush,
  qvChartPie,
  qvChat,
  qvCheck,
  qvChrevronDown,
  qvChrevronLeft,
  qvChrevronRight,
  qvChrevronUp,
  qvChrevronsUpDown,
  qvCircleCircle,
  qvCirclePlus,
  qvClipboardPlus,
  qvClock,
  qvClose,
  qvCopy,
  qvCopyPlus,
  qvCopyUrl,
  qvCreditCard,
  qvDisplay,
  qvDownload,
  qvEllipsis,
  qvEmail,
  qvExport,
  qvEye,
  qvEyeOff,
  qvFilter,
  qvFlag,
  qvFolder,
  qvGripVertical,
  qvHeadset,
  qvHistory,
  qvImage,
  qvImprove,
  qvInsert,
  qvLayoutGrid,
  qvLayoutList,
  qvLink,
  qvList,
  qvListCheck,
  qvListX,
  qvLock,
  qvLong,
  qvMaximize,
  qvMic,
  qvMicOff,
  qvPanelLeft,
  qvPaperclip,
  qvPause,
  qvPen,
  qvPencil,
  qvPhone,
  qvPictureInPicture2,
  qvPlay,
  qvPlus,
  qvPower,
  qvRefresh,
  qvRocket,
  qvScreenShare,
  qvScreenShareFill,
  qvSearch,
  qvSend,
  qvSettings,
  qvSettings2,
  qvShare,
  qvShort,
  qvSimplify,
  qvSmartphone,
  qvSmile,
  qvSpell,
  qvSpinner,
  qvStateIcon11,
  qvStateIcon7,
  qvStop,
  qvStory,
  qvStoryWhite,
  qvSubtask,
  qvSummarize,
  qvTag,
  qvTask,
  qvThumbDown,
  qvThumbUp,
  qvTone,
  qvTrash,
  qvUpload,
  qvUploadStory,
  qvUser,
  qvUserPlus,
  qvUsers,
  qvVideo,
  qvVideoOff,
  qvWorkspace,
  qvWorld,
  qvBiAskAiMono,
  qvBiBellMono,
  qvBiCalendar,
  qvBiCalendarMono,
  qvBiCard,
  qvBiChat,
  qvBiChatMono,
  qvBiDoc,
  qvBiDocMono,
  qvBiFile,
  qvBiFileMono,
  qvBiFolder,
  qvBiHomeMono,
  qvBiMeet,
  qvBiMeetMono,
  qvBiRocket,
  qvBiTask,
  qvBiTaskMono,
  qvBiUsers,
  qvMuApple,
  qvMuFigma,
  qvMuFileImage,
  qvMuFilePdf,
  qvMuFileSlide,
  qvMuFileStandard,
  qvMuFileUnknown,
  qvMuFileVideo,
  qvMuFileWord,
  qvMuFileXls,
  qvMuGoogle,
  qvMuGoogleCalendar,
  qvMuGoogleDoc,
  qvMuGoogleExcel,
  qvMuGoogleSlide,
  qvMuLaptop,
  qvMuLogo,
  qvMuLogoBrain,
  qvMuLogoGrey,
  qvMuLogoPersonal,
  qvMuPlus,
  qvMuTask,
} satisfies Record<string, IconDrawing>;

export type IconName = keyof typeof vestrelIcons;

export const iconNames = Object.keys(vestrelIcons) as IconName[];
