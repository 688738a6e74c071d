import { Paperclip } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvPaperclip = lucideDrawing(Paperclip, "qvPaperclip");
