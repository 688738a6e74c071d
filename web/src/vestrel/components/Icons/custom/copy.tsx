import { Copy } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvCopy = lucideDrawing(Copy, "qvCopy");
